// The invoicing status and configuration as the service sends them, and ARCA's code tables.
#include "json_cases.h"

#include "models/arca_codigos.h"
#include "models/arca_configuracion_model.h"
#include "models/arca_estado.h"

using test::JsonCase;

namespace arca_models_test {

// Holds just the keys that the reader insists on, so everything else seen in the first half of the
// configuration test comes from the reader's own defaults. It is also the base object of the case
// table there. An optional key added here would hide the default it replaces.
Json configuracionMinima() {
    return Json::parse(R"({"cuit": "20123456789", "razon_social": "Gym SRL",
                           "condicion_iva": "responsable_inscripto", "punto_venta": 3})");
}

} // namespace arca_models_test

TEST(ArcaEstadoJson, DefaultsAndTypes) {
    // An object with no keys at all is accepted, since this reader treats each of its fields as
    // optional. The result has to equal inactivo(), so an answer without data and an inactive
    // service look the same to callers.
    const ArcaEstado vacio = ArcaEstado::fromJson(Json::object());
    EXPECT_EQ(vacio, ArcaEstado::inactivo());
    EXPECT_FALSE(vacio.activo);
    EXPECT_TRUE(vacio.esPrueba()) << "no environment counts as test";

    const Json completo = Json::parse(R"({"activo": true, "ambiente": "produccion",
        "condicion_iva": "monotributista", "razon_social": "Gym", "cuit": "20123456789",
        "domicilio": "Calle 1", "ingresos_brutos": "901-1", "inicio_actividades": "2020-05-01T00:00:00Z"})");
    const ArcaEstado e = ArcaEstado::fromJson(completo);
    EXPECT_TRUE(e.activo);
    EXPECT_FALSE(e.esPrueba());
    EXPECT_EQ(e.inicioActividades, "2020-05-01T00:00:00Z") << "kept as received";

    using C = JsonCase<ArcaEstado>;
    // Each row changes one place in completo, named by a JSON pointer: std::nullopt takes the key
    // out, while nullptr leaves it there as null. The function checks what was read, and {} marks
    // input that must be refused. The environment is compared exactly, so "Produccion" with a
    // capital still counts as test. A CUIT sent as a number is refused although its digits are the
    // same.
    test::expectJsonCases<ArcaEstado>(
        completo,
        {
            C{"/activo", nullptr, [](const ArcaEstado &s) { EXPECT_FALSE(s.activo); }},
            C{"/activo", "true", {}},
            C{"/ambiente", "homologacion", [](const ArcaEstado &s) { EXPECT_TRUE(s.esPrueba()); }},
            C{"/ambiente", "Produccion", [](const ArcaEstado &s) { EXPECT_TRUE(s.esPrueba()); }},
            C{"/cuit", 20123456789, {}},
            C{"/domicilio", std::nullopt, [](const ArcaEstado &s) { EXPECT_EQ(s.domicilio, std::nullopt); }},
        },
        ArcaEstado::fromJson);
    // An array at the root must raise the type error instead of passing for an object whose keys
    // are all absent, which would read as inactive.
    EXPECT_THROW({ [[maybe_unused]] auto s = ArcaEstado::fromJson(Json::array()); }, json_read::TypeError);
}

TEST(ArcaConfiguracionJson, DefaultsAndTypes) {
    const ArcaConfiguracionModel c = ArcaConfiguracionModel::fromJson(arca_models_test::configuracionMinima());
    EXPECT_EQ(c.cuit, "20123456789");
    EXPECT_EQ(c.puntoVenta, 3);
    // The base object has neither concepto nor ambiente, so 1 and "homologacion" are supplied by
    // the reader. A configuration that doesn't name its environment therefore lands in the test
    // one.
    EXPECT_EQ(c.concepto, 1);
    EXPECT_EQ(c.ambiente, "homologacion");
    EXPECT_FALSE(c.activo || c.tieneClave || c.tieneCertificado);
    EXPECT_EQ(c.inicioActividades, std::nullopt);
    EXPECT_EQ(c.certificadoVence, std::nullopt);

    using C = JsonCase<ArcaConfiguracionModel>;
    // Builds a check for one expected date. The value is captured by copy because the returned
    // function runs after this call has ended, when a reference to the parameter would dangle.
    const auto inicio = [](std::optional<QString> expected) {
        return [expected](const ArcaConfiguracionModel &m) { EXPECT_EQ(m.inicioActividades, expected); };
    };
    // QDateTime equality compares instants, so a UTC value equals the same moment in local time.
    // The time spec is therefore checked apart, and only when there is a value to look into.
    const auto vence = [](std::optional<QDateTime> expected) {
        return [expected](const ArcaConfiguracionModel &m) {
            EXPECT_EQ(m.certificadoVence, expected);
            if (m.certificadoVence) {
                EXPECT_EQ(m.certificadoVence->timeSpec(), Qt::LocalTime);
            }
        };
    };
    // Dates follow two steps here. The type must be text, so 20200501 and 1767225600 are refused,
    // but text that is no real date only leaves the field empty, as with "2020-13-45" or "pronto".
    // The start date keeps its day alone: "2020-05-01T03:00:00.000000Z" becomes "2020-05-01". The
    // point of sale must be a JSON integer, so even 3.0 is refused.
    test::expectJsonCases<ArcaConfiguracionModel>(
        arca_models_test::configuracionMinima(),
        {
            C{"/cuit", std::nullopt, {}},
            C{"/razon_social", std::nullopt, {}},
            C{"/condicion_iva", nullptr, {}},
            C{"/punto_venta", "3", {}},
            C{"/punto_venta", 3.0, {}},
            C{"/concepto", 3, [](const ArcaConfiguracionModel &m) { EXPECT_EQ(m.concepto, 3); }},
            C{"/concepto", "2", {}},
            C{"/ambiente", "produccion", [](const ArcaConfiguracionModel &m) { EXPECT_EQ(m.ambiente, "produccion"); }},
            C{"/activo", true, [](const ArcaConfiguracionModel &m) { EXPECT_TRUE(m.activo); }},
            C{"/tiene_certificado", 1, {}},
            C{"/inicio_actividades", "2020-05-01T03:00:00.000000Z", inicio(QStringLiteral("2020-05-01"))},
            C{"/inicio_actividades", "2020-05-01", inicio(QStringLiteral("2020-05-01"))},
            C{"/inicio_actividades", "2020-5-1", inicio(std::nullopt)},
            C{"/inicio_actividades", "2020-13-45", inicio(std::nullopt)},
            C{"/inicio_actividades", 20200501, {}},
            C{"/certificado_vence", "2026-03-01T00:00:00.000000Z",
              vence(QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC))},
            C{"/certificado_vence", "pronto", vence(std::nullopt)},
            C{"/certificado_vence", 1767225600, {}},
            C{"/domicilio", "Calle 1", [](const ArcaConfiguracionModel &m) { EXPECT_EQ(m.domicilio, "Calle 1"); }},
        },
        ArcaConfiguracionModel::fromJson);
}

TEST(ArcaCodigos, TextsOfEveryCode) {
    // Only 80 and 96 put a label before the number. Code 99 gives no text at all, which is
    // different from the fallback: codes such as 86 and 0 give "Consumidor final" and drop the
    // number.
    const struct {
        qint64 tipo;
        std::optional<QString> texto;
    } documentos[] = {
        {80, QStringLiteral("CUIT 20123456789")},
        {96, QStringLiteral("DNI 20123456789")},
        {99, std::nullopt},
        {86, QStringLiteral("Consumidor final")},
        {0, QStringLiteral("Consumidor final")},
    };
    for (const auto &d : documentos)
        EXPECT_EQ(arca_codigos::documentoReceptor(d.tipo, QStringLiteral("20123456789")), d.texto) << d.tipo;

    // Codes without a text of their own, here 2 and 13, read the same as 5. The capital in "Final"
    // matters, because the document text above is spelled with a small one.
    const std::pair<qint64, const char *> receptor[] = {
        {1, "IVA Responsable Inscripto"}, {4, "IVA Sujeto Exento"}, {5, "Consumidor Final"},
        {6, "Responsable Monotributo"},   {2, "Consumidor Final"},  {13, "Consumidor Final"},
    };
    for (const auto &[codigo, texto] : receptor)
        EXPECT_EQ(arca_codigos::condicionIvaReceptor(codigo), QString::fromUtf8(texto)) << codigo;

    // The issuer's condition comes as text and not as a code. It must match exactly, so "Exento"
    // with a capital gives an empty string, as does no value. Unlike the receiver's table, there
    // is no consumer text to fall back on.
    const std::pair<std::optional<QString>, const char *> emisor[] = {
        {QStringLiteral("monotributista"), "Responsable Monotributo"},
        {QStringLiteral("responsable_inscripto"), "IVA Responsable Inscripto"},
        {QStringLiteral("exento"), "IVA Sujeto Exento"},
        {QStringLiteral("Exento"), ""},
        {std::nullopt, ""},
    };
    for (const auto &[condicion, texto] : emisor)
        EXPECT_EQ(arca_codigos::condicionIvaEmisor(condicion), QString::fromUtf8(texto)) << condicion.value_or("none").toStdString();

    // The code is padded with zeros to three digits: 6 becomes 006 and 11 becomes 011, while 201
    // already fills the width.
    EXPECT_EQ(arca_codigos::codigoTipo(6), "COD. 006");
    EXPECT_EQ(arca_codigos::codigoTipo(11), "COD. 011");
    EXPECT_EQ(arca_codigos::codigoTipo(201), "COD. 201");
}
