/*
 * Holds the exercise table and answers lookups on it. The table is a compile-time constant of
 * pointers to string literals, and text becomes a QString only when an entry is asked for it.
 * Lookups and the catalogue view hand out references into this one table, so what callers receive
 * stays valid for the whole run and must not be freed. The group list is kept separately and has
 * to agree with the group texts in the table.
 */
#include "core/catalogo/ejercicios.h"

#include <algorithm>
#include <array>

namespace {

// The size is part of the type, and entries have no default constructor, so adding or removing a
// row without changing 86 does not compile. Keep the rows of a group together and in the order of
// grupos(), and spell the group exactly as there, accents included. A code must be unique, since a
// lookup stops at the first match. Changing one also changes its picture path and leaves routines
// that refer to the old code without an entry.
constexpr std::array<EjercicioBase, 86> kCatalogoEjercicios{{
    // Pecho
    {"barbell_bench_press_medium_grip", "Press de banca plano con barra", "Pecho"},
    {"barbell_incline_bench_press_medium_grip", "Press inclinado con barra", "Pecho"},
    {"decline_barbell_bench_press", "Press declinado con barra", "Pecho"},
    {"dumbbell_bench_press", "Press plano con mancuernas", "Pecho"},
    {"incline_dumbbell_press", "Press inclinado con mancuernas", "Pecho"},
    {"dumbbell_flyes", "Aperturas con mancuernas", "Pecho"},
    {"cable_crossover", "Cruce de poleas", "Pecho"},
    {"butterfly", "Peck deck (mariposa)", "Pecho"},
    {"machine_bench_press", "Press de pecho en máquina", "Pecho"},
    {"pushups", "Flexiones de brazos", "Pecho"},
    {"dips_chest_version", "Fondos en paralelas", "Pecho"},

    // Espalda
    {"pullups", "Dominadas", "Espalda"},
    {"chin_up", "Dominadas supinas", "Espalda"},
    {"wide_grip_lat_pulldown", "Jalón al pecho", "Espalda"},
    {"close_grip_front_lat_pulldown", "Jalón al pecho agarre cerrado", "Espalda"},
    {"seated_cable_rows", "Remo sentado en polea", "Espalda"},
    {"bent_over_barbell_row", "Remo con barra", "Espalda"},
    {"one_arm_dumbbell_row", "Remo con mancuerna a una mano", "Espalda"},
    {"t_bar_row_with_handle", "Remo en T", "Espalda"},
    {"straight_arm_pulldown", "Pullover en polea", "Espalda"},
    {"barbell_deadlift", "Peso muerto", "Espalda"},
    {"hyperextensions_back_extensions", "Hiperextensiones lumbares", "Espalda"},
    {"superman", "Superman", "Espalda"},

    // Piernas
    {"barbell_squat", "Sentadilla con barra", "Piernas"},
    {"smith_machine_squat", "Sentadilla en Smith", "Piernas"},
    {"goblet_squat", "Sentadilla goblet", "Piernas"},
    {"bodyweight_squat", "Sentadilla libre", "Piernas"},
    {"hack_squat", "Sentadilla hack", "Piernas"},
    {"leg_press", "Prensa de piernas", "Piernas"},
    {"leg_extensions", "Sillón de cuádriceps", "Piernas"},
    {"lying_leg_curls", "Camilla de isquiotibiales", "Piernas"},
    {"seated_leg_curl", "Isquiotibiales sentado", "Piernas"},
    {"dumbbell_lunges", "Estocadas con mancuernas", "Piernas"},
    {"dumbbell_step_ups", "Subidas al banco", "Piernas"},
    {"romanian_deadlift", "Peso muerto rumano", "Piernas"},
    {"sumo_deadlift", "Peso muerto sumo", "Piernas"},
    {"standing_calf_raises", "Gemelos de pie", "Piernas"},
    {"seated_calf_raise", "Gemelos sentado", "Piernas"},
    {"thigh_adductor", "Aductores en máquina", "Piernas"},
    {"thigh_abductor", "Abductores en máquina", "Piernas"},

    // Glúteos
    {"barbell_hip_thrust", "Hip thrust con barra", "Glúteos"},
    {"barbell_glute_bridge", "Puente de glúteos con barra", "Glúteos"},
    {"butt_lift_bridge", "Puente de glúteos", "Glúteos"},
    {"glute_kickback", "Patada de glúteo", "Glúteos"},
    {"good_morning", "Buenos días con barra", "Glúteos"},

    // Hombros
    {"standing_military_press", "Press militar con barra", "Hombros"},
    {"seated_dumbbell_press", "Press de hombros con mancuernas", "Hombros"},
    {"machine_shoulder_military_press", "Press de hombros en máquina", "Hombros"},
    {"side_lateral_raise", "Vuelos laterales", "Hombros"},
    {"front_dumbbell_raise", "Vuelos frontales", "Hombros"},
    {"reverse_flyes", "Vuelos posteriores", "Hombros"},
    {"face_pull", "Face pull", "Hombros"},
    {"upright_barbell_row", "Remo al mentón", "Hombros"},
    {"barbell_shrug", "Encogimientos de hombros", "Hombros"},

    // Bíceps
    {"barbell_curl", "Curl con barra", "Bíceps"},
    {"ez_bar_curl", "Curl con barra Z", "Bíceps"},
    {"dumbbell_bicep_curl", "Curl con mancuernas", "Bíceps"},
    {"hammer_curls", "Curl martillo", "Bíceps"},
    {"preacher_curl", "Curl en banco Scott", "Bíceps"},
    {"concentration_curls", "Curl concentrado", "Bíceps"},
    {"high_cable_curls", "Curl en polea alta", "Bíceps"},

    // Tríceps
    {"triceps_pushdown", "Extensión de tríceps en polea", "Tríceps"},
    {"lying_triceps_press", "Press francés", "Tríceps"},
    {"ez_bar_skullcrusher", "Rompecráneos con barra Z", "Tríceps"},
    {"dumbbell_one_arm_triceps_extension", "Extensión de tríceps a una mano", "Tríceps"},
    {"overhead_triceps", "Extensión de tríceps sobre la cabeza", "Tríceps"},
    {"bench_dips", "Fondos en banco", "Tríceps"},
    {"close_grip_barbell_bench_press", "Press de banca agarre cerrado", "Tríceps"},

    // Abdominales
    {"crunches", "Abdominales (crunch)", "Abdominales"},
    {"cable_crunch", "Crunch en polea", "Abdominales"},
    {"plank", "Plancha", "Abdominales"},
    {"side_bridge", "Plancha lateral", "Abdominales"},
    {"hanging_leg_raise", "Elevación de piernas colgado", "Abdominales"},
    {"flat_bench_lying_leg_raise", "Elevación de piernas acostado", "Abdominales"},
    {"russian_twist", "Giros rusos", "Abdominales"},
    {"ab_roller", "Rueda abdominal", "Abdominales"},
    {"mountain_climbers", "Escaladores", "Abdominales"},
    {"air_bike", "Bicicleta abdominal", "Abdominales"},
    {"flutter_kicks", "Tijeras", "Abdominales"},

    // Cardio
    {"walking_treadmill", "Cinta", "Cardio"},
    {"bicycling_stationary", "Bicicleta fija", "Cardio"},
    {"rowing_stationary", "Remo ergómetro", "Cardio"},
    {"elliptical_trainer", "Elíptico", "Cardio"},
    {"rope_jumping", "Salto con soga", "Cardio"},
    {"front_box_jump", "Salto al cajón", "Cardio"},
    {"one_arm_kettlebell_swings", "Swing con pesa rusa", "Cardio"},
}};

} // namespace

QString EjercicioBase::imagen() const {
    // For "plank" this gives "assets/ejercicios/plank.jpg". The code is read as Latin-1, one
    // character per byte, so it must stay plain ASCII, unlike the names and groups, which are
    // UTF-8.
    return QStringLiteral("assets/ejercicios/") + QLatin1String(codigo_) + QStringLiteral(".jpg");
}

namespace ejercicios {

// A view of the table, not a copy: passing it around costs a pointer and a length.
std::span<const EjercicioBase> catalogo() { return kCatalogoEjercicios; }

const QStringList &grupos() {
    // Built at the first call and shared afterwards, which is why a reference can be returned. The
    // table does not refer to this list, so a renamed or new group has to be changed in both
    // places.
    static const QStringList nueve{
        QStringLiteral("Pecho"),   QStringLiteral("Espalda"), QStringLiteral("Piernas"),
        QStringLiteral("Glúteos"), QStringLiteral("Hombros"), QStringLiteral("Bíceps"),
        QStringLiteral("Tríceps"), QStringLiteral("Abdominales"), QStringLiteral("Cardio")};
    return nueve;
}

// The result points into the constant table: callers may keep it but never delete it, and must
// test it for null before use.
const EjercicioBase *ejercicioBase(const std::optional<QString> &codigo) {
    // Without a code there is nothing to dereference below, so this test has to come first.
    if (!codigo) return nullptr;
    // A linear scan, at most 86 comparisons and no allocation. The match is exact: "plank" finds
    // its entry, "Plank" or "plank " does not.
    const auto it = std::find_if(kCatalogoEjercicios.begin(), kCatalogoEjercicios.end(),
                                 [&](const EjercicioBase &e) { return e.tieneCodigo(*codigo); });
    // The end iterator refers to no entry, so it is turned into null instead of being
    // dereferenced.
    return it == kCatalogoEjercicios.end() ? nullptr : &*it;
}

} // namespace ejercicios
