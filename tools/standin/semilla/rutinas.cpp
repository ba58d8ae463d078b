// Demo routines: the first members get a routine each, one of three days, from the built-in
// catalogue and from one of the gym's own exercises.
#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/clientes.h"
#include "negocio/rutinas.h"
#include "negocio/usuarios.h"
#include "semilla/azar.h"

namespace standin::semilla {

namespace {

// Gives two members a training routine each, with the exercises stored inside the routine as a
// list of items. An item points to the built-in catalogue by code or to one of the gym's own
// exercises by id, and the unused reference stays null. Optional texts go through a helper that
// turns a null pointer into a JSON null, since a JSON string cannot be built from one. Members
// must be seeded before this runs.
Json textoONulo(const char *t) { return t ? Json(t) : Json(); }

// Items start out pointing to the built-in catalogue, with ejercicio_id null. Passing nullptr for
// the code, repetitions, weight or rest stores a null; the name and the group go straight into the
// JSON and must be real strings.
Json itemDeRutina(int dia, const char *nombre, const char *codigo, const char *grupo, int series, const char *reps,
                  const char *peso, const char *descanso) {
    return Json{{"dia", dia},           {"nombre", nombre},   {"ejercicio_codigo", textoONulo(codigo)}, {"ejercicio_id", nullptr},
                {"grupo", grupo},       {"series", series},   {"repeticiones", textoONulo(reps)},       {"peso", textoONulo(peso)},
                {"descanso", textoONulo(descanso)}, {"notas", nullptr}};
}

} // namespace

void sembrarRutinas(Almacen &almacen, const Json &admin) {
    // Kept in a variable because the first routine refers to this exercise by its id.
    const Json propio{{"id", secretos::uuid()}, {"nombre", "Circuito funcional"}, {"grupo", "Cardio"}, {"tiene_imagen", false}};
    almacen.guardar(rutinas::kTipoEjercicio, propio);

    std::vector<Json> socios;
    // Customers and members share a collection, so es_socio picks the members; a record without
    // the flag counts as a customer. Which two are first depends on the order the store returns.
    for (const Json &c : almacen.todos(clientes::kTipo))
        if (c.value("es_socio", false)) socios.push_back(c);
    // Both routines need a member of their own. With fewer than two, none is written, though the
    // gym's own exercise is already stored.
    if (socios.size() < 2) return;

    Json fuerza{{"id", secretos::uuid()},
                {"socio_id", socios[0].at("id")},
                {"nombre", "Fuerza 3 días"},
                {"objetivo", "Ganar fuerza"},
                {"notas", "10 minutos de bici para entrar en calor"},
                {"activa", true},
                {"autor", usuarios::firma(admin)},
                {"created_at", tiempo::iso(haceDias(12, 18, 30))}};
    // Three training days, with dia repeated on every item of the day.
    fuerza["items"] = Json::array({
        itemDeRutina(1, "Press de banca plano con barra", "barbell_bench_press_medium_grip", "Pecho", 4, "10-12", "40 kg", "90 s"),
        itemDeRutina(1, "Aperturas con mancuernas", "dumbbell_flyes", "Pecho", 3, "12", "10 kg", "60 s"),
        itemDeRutina(1, "Extensión de tríceps en polea", "triceps_pushdown", "Tríceps", 3, "15", nullptr, "60 s"),
        itemDeRutina(2, "Sentadilla con barra", "barbell_squat", "Piernas", 4, "8-10", "60 kg", "2 min"),
        itemDeRutina(2, "Prensa de piernas", "leg_press", "Piernas", 3, "12", "120 kg", "90 s"),
        itemDeRutina(2, "Gemelos de pie", "standing_calf_raises", "Piernas", 4, "15", nullptr, "45 s"),
        itemDeRutina(3, "Dominadas", "pullups", "Espalda", 4, "al fallo", nullptr, "2 min"),
        itemDeRutina(3, "Remo con barra", "bent_over_barbell_row", "Espalda", 4, "10", "35 kg", "90 s"),
        itemDeRutina(3, "Plancha", "plank", "Abdominales", 3, "45 s", nullptr, "30 s"),
    });
    // The gym's own exercise has no catalogue code, so its id is set by hand. The empty
    // repetitions text would be stored as an empty string, not a null, and is replaced below.
    Json circuito = itemDeRutina(3, "Circuito funcional", nullptr, "Cardio", 1, "", nullptr, nullptr);
    circuito["ejercicio_codigo"] = nullptr;
    circuito["ejercicio_id"] = propio.at("id");
    circuito["repeticiones"] = nullptr;
    circuito["descanso"] = nullptr;
    circuito["notas"] = "Cinco estaciones de 40 s";
    // Added before the routine is saved, as the items are stored as part of it; it becomes the
    // fourth item of day 3.
    fuerza["items"].push_back(circuito);
    almacen.guardar(rutinas::kTipo, fuerza);

    Json inicial{{"id", secretos::uuid()},
                 {"socio_id", socios[1].at("id")},
                 {"nombre", "Inicial"},
                 {"objetivo", nullptr},
                 {"notas", nullptr},
                 {"activa", true},
                 {"autor", usuarios::firma(admin)},
                 {"created_at", tiempo::iso(haceDias(3, 10, 0))}};
    // A shorter routine with a single day, created nine days after the other one.
    inicial["items"] = Json::array({
        itemDeRutina(1, "Cinta", "walking_treadmill", "Cardio", 1, "15 min", nullptr, nullptr),
        itemDeRutina(1, "Sentadilla libre", "bodyweight_squat", "Piernas", 3, "15", nullptr, "60 s"),
        itemDeRutina(1, "Flexiones de brazos", "pushups", "Pecho", 3, "10", nullptr, "60 s"),
    });
    almacen.guardar(rutinas::kTipo, inicial);
}

} // namespace standin::semilla
