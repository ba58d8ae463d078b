// Check-in records, the kiosk's answers and the check-in settings, read strictly.
#include "models/gimnasio_config_model.h"
#include "models/ingreso_model.h"
#include "models/verificacion_model.h"

#include "core/json/json_read.h"

#include <gtest/gtest.h>

namespace {

// Starts from the smallest accepted record and lets `extra` add keys or replace them, so
// {"aprobado", "si"} overwrites the false set here instead of standing beside it.
Json ingresoJson(Json extra = Json::object()) {
    Json j = {{"id", "i1"}, {"aprobado", false}};
    j.update(extra);
    return j;
}

} // namespace

TEST(IngresoModelTest, ReadsNestedNamesAndDefaults) {
    const IngresoModel i = IngresoModel::fromJson(ingresoJson({{"cliente_id", "s1"},
                                                               {"cliente", {{"nombre", "Ana"}}},
                                                               {"membresia", {{"servicio_nombre", "Pilates"}}},
                                                               {"usuario", {{"name", "Caro"}}},
                                                               {"created_at", "2026-12-16T13:05:00Z"},
                                                               {"apto_vencido", nullptr},
                                                               {"pasar_por_recepcion", true}}));
    // The three names come out of nested objects (cliente.nombre, membresia.servicio_nombre,
    // usuario.name) into flat fields, while the client's id is read from the top level.
    EXPECT_EQ(i.clienteId, "s1");
    EXPECT_EQ(i.nombre, "Ana");
    EXPECT_EQ(i.servicioNombre, "Pilates");
    EXPECT_EQ(i.usuarioNombre, "Caro");
    // An explicit null and an absent key end the same way: apto_vencido is null, manual is not
    // sent, and both read as false.
    EXPECT_FALSE(i.aptoVencido);
    EXPECT_FALSE(i.manual);
    ASSERT_TRUE(i.createdAt);
    // Compared in UTC so that the result does not depend on the time zone of the machine running
    // the test.
    EXPECT_EQ(i.createdAt->toUTC(), QDateTime(QDate(2026, 12, 16), QTime(13, 5), Qt::UTC));

    // A present value of the wrong type is refused, even in an optional or nested key. The record
    // holding just aprobado fails for want of an id, and "ayer" fails because a date that is sent
    // must be readable.
    const Json malos[] = {ingresoJson({{"aprobado", "si"}}), ingresoJson({{"cliente_id", 7}}),
                          ingresoJson({{"pasar_por_recepcion", "no"}}), ingresoJson({{"cliente", {{"nombre", 3}}}}),
                          Json{{"aprobado", true}}, ingresoJson({{"created_at", "ayer"}})};
    for (const Json &j : malos) EXPECT_ANY_THROW(IngresoModel::fromJson(j)) << j.dump();
}

TEST(IngresoModelTest, DetailExplainsWhoLetThroughThePlanOrTheReason) {
    // Rows go from the strongest source of text to the weakest. A manual entry names who let the
    // person through, with the note after a colon, and falls back to "el personal" without a user.
    // An approved one shows the service or "Aprobado". The rest explain the reason, and an unknown
    // or missing reason gives "No aprobado".
    const std::pair<Json, const char *> casos[] = {
        {{{"manual", true}, {"aprobado", true}}, "Lo dejó pasar el personal"},
        {{{"manual", true}, {"aprobado", true}, {"usuario", {{"name", "Caro"}}}, {"nota", "Olvidó el DNI"}},
         "Lo dejó pasar Caro: Olvidó el DNI"},
        {{{"aprobado", true}, {"membresia", {{"servicio_nombre", "Pilates"}}}}, "Pilates"},
        {{{"aprobado", true}}, "Aprobado"},
        {{{"motivo", "no_encontrado"}}, "DNI no registrado"},
        {{{"motivo", "inactivo"}}, "Socio inactivo"},
        {{{"motivo", "sin_servicio"}}, "Sin servicio activo"},
        {{{"motivo", "vencida"}}, "Servicio vencido"},
        {{{"motivo", "sin_ingresos"}}, "Sin ingresos disponibles"},
        {{{"motivo", "congelada"}}, "Servicio congelado"},
        {{{"motivo", "otro"}}, "No aprobado"},
        {Json::object(), "No aprobado"},
    };
    // Rows without aprobado keep the false from ingresoJson, which is what sends them to the
    // reason texts.
    for (const auto &[extra, texto] : casos)
        EXPECT_EQ(IngresoModel::fromJson(ingresoJson(extra)).detalle(), QString::fromUtf8(texto)) << extra.dump();
}

TEST(IngresoModelTest, TheDayKeepsTheServiceCountsAndOrder) {
    // The braces around the two records make a JSON array, because neither element is a pair that
    // begins with a string. "b" is put before "a" so that sorting by id would show up as a
    // failure.
    const Json dia = {{"data", {ingresoJson({{"id", "b"}}), ingresoJson({{"id", "a"}})}},
                      {"resumen", {{"aprobados", 12}, {"rechazados", 3}, {"manuales", nullptr}}}};
    const IngresosDelDiaModel m = IngresosDelDiaModel::fromJson(dia);
    ASSERT_EQ(m.data.size(), 2u);
    EXPECT_EQ(m.data[0].id, "b");
    EXPECT_EQ(m.aprobados, 12);
    EXPECT_EQ(m.rechazados, 3);
    // A null count reads as 0, as does a summary that is left out altogether.
    EXPECT_EQ(m.manuales, 0);
    const IngresosDelDiaModel sinResumen = IngresosDelDiaModel::fromJson({{"data", Json::array()}});
    EXPECT_EQ(sinResumen.aprobados + sinResumen.rechazados + sinResumen.manuales, 0);
    // The list is required even when a summary is present; without it the answer is refused
    // instead of being taken for an empty day.
    EXPECT_THROW(IngresosDelDiaModel::fromJson({{"resumen", Json::object()}}), json_read::TypeError);
    // A count of 1.5 is an error and is not cut down to 1.
    EXPECT_THROW(IngresosDelDiaModel::fromJson({{"data", Json::array()}, {"resumen", {{"aprobados", 1.5}}}}),
                 json_read::TypeError);
}

TEST(VerificacionModelTest, ReadsTheAnswerStrictly) {
    const VerificacionModel v = VerificacionModel::fromJson(
        {{"aprobado", true}, {"nombre", "Ana"}, {"dias_restantes", 3}, {"ingresos_restantes", nullptr}, {"por_vencer", true}});
    EXPECT_TRUE(v.aprobado);
    EXPECT_EQ(v.nombre, "Ana");
    EXPECT_EQ(v.diasRestantes, 3);
    EXPECT_FALSE(v.ingresosRestantes);
    // Neither this flag nor the tolerance one is in the answer, so both must start as false.
    EXPECT_FALSE(v.pasarPorRecepcion);
    EXPECT_FALSE(v.enTolerancia);
    // The bare array and the answer without aprobado fail for lack of the one required key; the
    // others show that 1 does not pass for true nor "3" for a number.
    const Json malos[] = {Json::array(), Json{{"nombre", "Ana"}}, Json{{"aprobado", 1}},
                          Json{{"aprobado", true}, {"dias_restantes", "3"}}, Json{{"aprobado", true}, {"por_vencer", 1}}};
    for (const Json &j : malos) EXPECT_ANY_THROW(VerificacionModel::fromJson(j)) << j.dump();

    // Unlike the check-in answer, the gym's branding has no required key: an empty object gives an
    // empty name and no logo.
    EXPECT_EQ(MarcaGimnasioModel::fromJson(Json::object()), (MarcaGimnasioModel{QString(), std::nullopt}));
    EXPECT_EQ(MarcaGimnasioModel::fromJson({{"nombre", "Gym"}, {"logo_url", "https://x/l.png"}}).logoUrl, "https://x/l.png");
}

TEST(GimnasioConfigModelTest, DefaultsAndDevices) {
    // The expected values follow the field order: tolerance days, notice days, messages. Notice
    // days default to 5, not 0, and a null gives the same 5.
    EXPECT_EQ(GimnasioConfigModel::fromJson(Json::object()), (GimnasioConfigModel{0, 5, false}));
    EXPECT_EQ(GimnasioConfigModel::fromJson({{"tolerancia_dias", 2}, {"aviso_dias", nullptr}, {"avisos_whatsapp", true}}),
              (GimnasioConfigModel{2, 5, true}));
    // The text "5" is refused although it spells the default; null is the accepted way to leave
    // the value out.
    EXPECT_ANY_THROW(GimnasioConfigModel::fromJson({{"aviso_dias", "5"}}));
    const TabletModel t = TabletModel::fromJson({{"id", "t1"}, {"nombre", "Recepción"}});
    EXPECT_FALSE(t.ultimoUsoAt);
    // A device needs its name, whereas the time of last use may be missing.
    EXPECT_ANY_THROW(TabletModel::fromJson({{"id", "t1"}}));
}
