// Expirations and absentees: their texts and strict reading.
#include "models/ausente_model.h"
#include "models/vencimiento_model.h"

#include "core/json/json_read.h"

#include <gtest/gtest.h>

TEST(VencimientoTextos, TermAndDate) {
    // Today and one day either way have their own wording. From two days on the number is written
    // without its sign, so -2 gives "hace 2 días" and the sign only picks the phrase.
    const std::pair<qint64, const char *> plazos[] = {{0, "Vence hoy"},         {1, "Vence mañana"},
                                                       {-1, "Venció ayer"},     {3, "Vence en 3 días"},
                                                       {-2, "Venció hace 2 días"}, {-30, "Venció hace 30 días"}};
    // One model serves both loops: plazoTexto is checked while vence is still unset, so the term
    // depends on diasRestantes and not on the date.
    VencimientoModel v;
    for (const auto &[dias, texto] : plazos) {
        v.diasRestantes = dias;
        EXPECT_EQ(v.plazoTexto(), QString::fromUtf8(texto)) << dias;
    }
    // Only a date of exactly three parts is turned round; two parts, four parts or an empty text
    // come back unchanged.
    const std::pair<const char *, const char *> fechas[] = {
        {"2025-03-09", "09/03/2025"}, {"2025-03", "2025-03"}, {"2025-03-09-1", "2025-03-09-1"}, {"", ""}};
    for (const auto &[vence, texto] : fechas) {
        v.vence = QString::fromUtf8(vence);
        EXPECT_EQ(v.venceTexto(), QString::fromUtf8(texto)) << vence;
    }
}

TEST(AusenteModelTest, LastVisitAndStrictReading) {
    // There is no ultima_visita here, so its absence is accepted and reads as never having come.
    const Json base = {{"socio_id", "s1"}, {"nombre", "Ana"}, {"servicio", "Pilates"}, {"dias_ausente", 20}};
    EXPECT_EQ(AusenteModel::fromJson(base).visitaTexto(), "Todavía no vino");
    Json conVisita = base;
    conVisita["ultima_visita"] = "2025-01-31";
    EXPECT_EQ(AusenteModel::fromJson(conVisita).visitaTexto(), "Vino por última vez el 31/01/2025");
    // A malformed visit date does not throw: it gives the same text as no visit, unlike the
    // required keys below.
    conVisita["ultima_visita"] = "31/01";
    EXPECT_EQ(AusenteModel::fromJson(conVisita).visitaTexto(), "Todavía no vino");
    for (const char *clave : {"socio_id", "nombre", "servicio", "dias_ausente"}) {
        // A fresh copy per pass leaves exactly one key missing, so the throw can be put down to
        // that key.
        Json sin = base;
        sin.erase(clave);
        EXPECT_THROW(AusenteModel::fromJson(sin), json_read::TypeError) << clave;
    }
    EXPECT_THROW(AusentesModel::fromJson({{"data", Json::array()}}), json_read::TypeError) << "total is required";
    EXPECT_EQ(AusentesModel::fromJson({{"data", {base}}, {"total", 1}}).data.size(), 1u);
}
