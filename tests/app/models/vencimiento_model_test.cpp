// Expiration lists: strict reading of the records and of the counts that come with them.
#include "json_cases.h"

#include "models/vencimiento_model.h"

using test::JsonCase;

namespace {

// The two rows show the optional members in both states: the first has whatsapp_url and
// aviso_whatsapp_at, the second omits them. Their dias_restantes, 3 and -2, cover both signs,
// negative meaning the date has passed. The resumen counts, 4 and 2, deliberately disagree with
// the rows, since counting those would give 1 and 1.
Json validVencimientosJson() {
    return Json::parse(R"({"data": [
        {"socio_id": "s1", "nombre": "Ana Gómez", "dni": "30111222", "servicio": "Musculación",
         "vence": "2025-03-09", "dias_restantes": 3, "whatsapp_url": "https://wa.me/5491100000000",
         "aviso_whatsapp_at": "2025-03-06T10:00:00Z"},
        {"socio_id": "s2", "nombre": "Juan", "dni": "28999000", "servicio": "Pilates",
         "vence": "2025-03-04", "dias_restantes": -2}],
        "resumen": {"por_vencer": 4, "vencidos": 2}, "aviso_dias": 7, "dias_vencidos": 30})");
}

} // namespace

// Each entry alters one place of the valid JSON, named by its JSON pointer. std::nullopt removes
// the key while nullptr writes a JSON null, and an entry with {} instead of a check expects the
// reading to be refused. Counts must be JSON integers, so 2.0 and "30" are both refused.
TEST(VencimientosModelJson, CaseTable) {
    using C = JsonCase<VencimientosModel>;
    test::expectJsonCases<VencimientosModel>(
        validVencimientosJson(),
        {
            C{"/data", std::nullopt, {}},
            C{"/data", Json::array(), [](const VencimientosModel &m) { EXPECT_TRUE(m.data.empty()); }},
            C{"/resumen", std::nullopt, {}},
            C{"/resumen", nullptr, {}},
            C{"/resumen/por_vencer", std::nullopt, {}},
            C{"/resumen/vencidos", 2.0, {}},
            C{"/aviso_dias", nullptr, {}},
            C{"/dias_vencidos", "30", {}},
            C{"/data/0/socio_id", 1, {}},
            C{"/data/0/nombre", std::nullopt, {}},
            C{"/data/0/dni", std::nullopt, {}},
            C{"/data/0/dni", 30111222, {}},
            C{"/data/0/servicio", nullptr, {}},
            C{"/data/0/vence", std::nullopt, {}},
            C{"/data/0/dias_restantes", -1.5, {}},
            C{"/data/0/whatsapp_url", nullptr,
              [](const VencimientosModel &m) { EXPECT_EQ(m.data[0].whatsappUrl, std::nullopt); }},
            C{"/data/0/whatsapp_url", 5, {}},
            C{"/data/0/aviso_whatsapp_at", nullptr,
              [](const VencimientosModel &m) { EXPECT_FALSE(m.data[0].avisoEnviado); }},
            C{"/data/0/aviso_whatsapp_at", false, // any value but null: the notice was sent
              [](const VencimientosModel &m) { EXPECT_TRUE(m.data[0].avisoEnviado); }},
        },
        VencimientosModel::fromJson);

    const VencimientosModel m = VencimientosModel::fromJson(validVencimientosJson());
    ASSERT_EQ(m.data.size(), 2u);
    // dni is required as a string by the table above, yet it has no place among the values
    // compared here.
    EXPECT_EQ(m.data[0], (VencimientoModel{"s1", "Ana Gómez", "Musculación", "2025-03-09", 3,
                                           QStringLiteral("https://wa.me/5491100000000"), true}));
    // Absent optional members read the same as null ones: no link and no notice sent.
    EXPECT_EQ(m.data[1], (VencimientoModel{"s2", "Juan", "Pilates", "2025-03-04", -2, std::nullopt, false}));
    // These come from resumen, so 4 is right although data holds just two rows.
    EXPECT_EQ(m.porVencer, 4);
    EXPECT_EQ(m.vencidos, 2);
    EXPECT_EQ(m.avisoDias, 7);
    EXPECT_EQ(m.diasVencidos, 30);
}
