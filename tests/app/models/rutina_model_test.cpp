// Routine records: strict reading with its defaults, the exercise body as sent, and the
// derived texts and day lists.
#include "models/rutina_model.h"

#include "core/json/json_read.h"

#include <gtest/gtest.h>

namespace rutina_model_test {

// Supplies the required name, so a test states just the keys it is about; an `extra` holding
// nombre replaces "Plancha".
Json item(Json extra = Json::object()) {
    Json i = {{"nombre", "Plancha"}};
    i.update(extra);
    return i;
}

} // namespace rutina_model_test

using rutina_model_test::item;

TEST(RutinaItemModel, DayDefaultsToOneAndStaysWithinTheWeek) {
    // Absent and null give day 1. Whole numbers outside 1 to 7 are moved to the nearest end: 0 and
    // -2 become 1, and 9 becomes 7.
    const std::pair<Json, int> casos[] = {
        {Json::object(), 1}, {{{"dia", nullptr}}, 1}, {{{"dia", 3}}, 3}, {{{"dia", 0}}, 1}, {{{"dia", -2}}, 1}, {{{"dia", 9}}, 7}};
    for (const auto &[extra, dia] : casos) EXPECT_EQ(RutinaItemModel::fromJson(item(extra)).dia, dia) << extra.dump();
}

TEST(RutinaItemModel, RefusesAnswersOfAnotherForm) {
    // Clamping applies to whole numbers alone, so a day of 1.5 is an error. The weight is free
    // text, which is why the number 20 is refused, and the first entry fails for having no name.
    const Json malos[] = {Json::object(), {{"nombre", 3}}, item({{"dia", 1.5}}), item({{"series", "4"}}),
                          item({{"peso", 20}}), Json::array()};
    for (const Json &m : malos) EXPECT_THROW(RutinaItemModel::fromJson(m), json_read::TypeError) << m.dump();
}

TEST(RutinaItemModel, SetsAndRepetitionsText) {
    struct Caso {
        std::optional<qint64> series;
        std::optional<QString> repeticiones;
        QString texto;
    };
    // Repetitions are trimmed, and blank ones count as absent: 3 with "   " gives "3 series", not
    // "3 × ". Sets alone take the singular just for 1, so 0 reads "0 series". Repetitions alone
    // stand as they are, and with neither the text is empty.
    const Caso casos[] = {{4, "  10-12 ", "4 × 10-12"}, {1, std::nullopt, "1 serie"},   {3, "   ", "3 series"},
                          {0, std::nullopt, "0 series"}, {std::nullopt, "al fallo", "al fallo"},
                          {std::nullopt, std::nullopt, ""}};
    for (const Caso &c : casos) {
        // Fields are set directly instead of read from JSON, so the trimming seen here is done by
        // seriesYRepeticiones() itself.
        RutinaItemModel m;
        m.series = c.series;
        m.repeticiones = c.repeticiones;
        EXPECT_EQ(m.seriesYRepeticiones(), c.texto);
    }
}

TEST(RutinaItemModel, SentWithAllTenKeysInOrderAndBlankFreeTextsAsNull) {
    // Keys that were never given, such as ejercicio_id and descanso, must still be sent as null.
    // The group keeps its outer spaces, whereas repetitions lose theirs and a blank weight or
    // empty notes become null.
    RutinaItemModel m = RutinaItemModel::fromJson(item({{"dia", 2}, {"ejercicio_codigo", "plank"}, {"grupo", " Abdominales "},
                                                        {"series", 3}, {"repeticiones", " 45 s "}, {"peso", "   "},
                                                        {"notas", ""}}));
    // Comparing the dumped text fixes the order of the keys too. That order is not alphabetical,
    // so a JSON type that sorts its keys would fail here.
    EXPECT_EQ(m.toJson().dump(),
              R"({"dia":2,"nombre":"Plancha","ejercicio_codigo":"plank","ejercicio_id":null,"grupo":" Abdominales ",)"
              R"("series":3,"repeticiones":"45 s","peso":null,"descanso":null,"notas":null})");
}

TEST(RutinaItemModel, PictureOnlyForCodesOfTheCatalogue) {
    EXPECT_EQ(RutinaItemModel::fromJson(item({{"ejercicio_codigo", "plank"}})).imagenAsset(),
              std::optional<QString>("assets/ejercicios/plank.jpg"));
    // The code must match exactly: a capital or a trailing space gives no picture, and neither
    // does an exercise known just by its own id.
    for (const Json &extra : {Json({{"ejercicio_codigo", "Plank"}}), Json({{"ejercicio_codigo", "plank "}}),
                              Json({{"ejercicio_id", "e1"}}), Json::object()})
        EXPECT_EQ(RutinaItemModel::fromJson(item(extra)).imagenAsset(), std::nullopt) << extra.dump();
}

TEST(RutinaModel, ReadsWithItsDefaultsAndDerivesDays) {
    // An unreadable created_at leaves the routine without a date and does not refuse it. A null
    // author and a missing item list are accepted in the same way.
    const RutinaModel vacia = RutinaModel::fromJson(
        {{"id", "r1"}, {"nombre", "Fuerza"}, {"created_at", "ayer"}, {"activa", true}, {"autor", nullptr}});
    EXPECT_TRUE(vacia.items.empty());
    EXPECT_TRUE(vacia.dias().empty());
    EXPECT_EQ(vacia.createdAt, std::nullopt);
    EXPECT_EQ(vacia.autor, std::nullopt);

    const RutinaModel r = RutinaModel::fromJson(
        {{"id", "r2"},
         {"nombre", "Piernas"},
         {"objetivo", "Fuerza"},
         {"created_at", "2025-03-05T13:00:00Z"},
         {"autor", {{"id", "u1"}, {"name", "Laura"}}},
         {"items", {item({{"dia", 3}, {"nombre", "A"}}), item({{"nombre", "B"}}), item({{"dia", 3}, {"nombre", "C"}})}}});
    // Days are listed once and in ascending order: the items carry 3, none (read as 1) and 3,
    // which gives {1, 3}.
    EXPECT_EQ(r.dias(), (std::vector<int>{1, 3}));
    // delDia() keeps the order of the routine, so A stays ahead of C although another day's item
    // lies between them.
    const auto dia3 = r.delDia(3);
    // The size is asserted because the next lines index the list.
    ASSERT_EQ(dia3.size(), 2u);
    EXPECT_EQ(dia3[0].nombre, "A");
    EXPECT_EQ(dia3[1].nombre, "C");
    EXPECT_TRUE(r.delDia(2).empty());
    EXPECT_EQ(r.autor, std::optional<QString>("Laura"));
    ASSERT_TRUE(r.createdAt);
    EXPECT_EQ(r.createdAt->toUTC(), QDateTime(QDate(2025, 3, 5), QTime(13, 0), Qt::UTC));
    EXPECT_EQ(r.createdAt->timeSpec(), Qt::LocalTime);

    // The leniency shown for the date does not extend to these: a flag sent as text, items that
    // are not a list, or a single item without its name fails the whole routine.
    for (const Json &malo : {Json({{"nombre", "x"}}), Json({{"id", "r"}, {"nombre", "x"}, {"activa", "si"}}),
                             Json({{"id", "r"}, {"nombre", "x"}, {"items", Json::object()}}),
                             Json({{"id", "r"}, {"nombre", "x"}, {"items", {Json::object()}}})})
        EXPECT_THROW(RutinaModel::fromJson(malo), json_read::TypeError) << malo.dump();
}

TEST(RutinaModel, OwnExerciseAndShareLink) {
    // With just an id and a name, the exercise has no group and is taken to have no picture.
    const EjercicioPropioModel e = EjercicioPropioModel::fromJson({{"id", "e1"}, {"nombre", "Circuito"}});
    EXPECT_FALSE(e.tieneImagen);
    EXPECT_EQ(e.grupo, std::nullopt);
    EXPECT_TRUE(EjercicioPropioModel::fromJson({{"id", "e2"}, {"nombre", "X"}, {"tiene_imagen", true}}).tieneImagen);
    EXPECT_THROW(EjercicioPropioModel::fromJson({{"id", "e3"}}), json_read::TypeError);

    const EnlaceRutina l = EnlaceRutina::fromJson({{"enlace", "https://x/r/1"}, {"whatsapp", "https://wa.me/?text=x"}});
    EXPECT_EQ(l.enlace, "https://x/r/1");
    EXPECT_EQ(l.whatsapp, "https://wa.me/?text=x");
    // Both links are required; a page link without its messaging link is refused.
    EXPECT_THROW(EnlaceRutina::fromJson({{"enlace", "https://x/r/1"}}), json_read::TypeError);
}
