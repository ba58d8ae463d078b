// Members, change entries, plans, memberships and the import report: strict reading, the
// defaults of absent keys, the bodies sent and the display texts of plans.
#include "json_cases.h"

#include "core/formato/porcentaje.h"
#include "models/importacion_socios_model.h"
#include "models/membresia_model.h"
#include "models/servicio_model.h"
#include "models/socio_cambio_model.h"
#include "models/socio_cuerpo.h"
#include "models/socio_model.h"

using test::JsonCase;

namespace {

// Holds the three keys a member cannot do without. Each call parses a new value, so a test may
// alter it freely.
Json socioMinimo() { return Json::parse(R"({"id": "s1", "nombre": "Ana Pérez", "dni": "30111222"})"); }

// Lists the keys in the order they were inserted, which OrderedJson keeps. The order checks below
// depend on that; plain Json iterates its keys sorted.
QStringList clavesDe(const OrderedJson &o) {
    QStringList out;
    for (const auto &[clave, valor] : o.items()) out << QString::fromStdString(clave);
    return out;
}

} // namespace

TEST(SocioModelJson, AbsentKeysTakeTheirDefaults) {
    const SocioModel s = SocioModel::fromJson(socioMinimo());
    // Active is the one flag that starts as true, so a member whose record omits it is not taken
    // for inactive.
    EXPECT_TRUE(s.activo);
    EXPECT_FALSE(s.alertaSalud);
    EXPECT_FALSE(s.aptoVencido);
    EXPECT_EQ(s.porcentajeDescuento, 0);
    EXPECT_EQ(s.saldoCuentaCorriente, 0);
    EXPECT_EQ(s.telefono, std::nullopt);
    EXPECT_EQ(s.fechaNacimiento, std::nullopt);
    EXPECT_EQ(s.medicos, std::nullopt) << "no medical record visible";
}

TEST(SocioModelJson, CaseTable) {
    using C = JsonCase<SocioModel>;
    // A row gives a JSON pointer, the value put there (nullopt takes the key out) and a check on
    // the result; an empty check marks a body that must be refused. Null is fine where there is a
    // default, as in activo, but not in nombre. Wrong types are refused without conversion: 1 for
    // a flag, a number for a phone, and even 12.0 for a whole balance.
    test::expectJsonCases<SocioModel>(
        socioMinimo(),
        {
            C{"/id", std::nullopt, {}},
            C{"/dni", 30111222, {}}, // the DNI is text
            C{"/nombre", nullptr, {}},
            C{"/activo", false, [](const SocioModel &s) { EXPECT_FALSE(s.activo); }},
            C{"/activo", nullptr, [](const SocioModel &s) { EXPECT_TRUE(s.activo); }},
            C{"/activo", 1, {}},
            C{"/porcentaje_descuento", 10, [](const SocioModel &s) { EXPECT_EQ(s.porcentajeDescuento, 10); }},
            C{"/porcentaje_descuento", 10.5, {}},
            C{"/saldo_cuenta_corriente", 1250, [](const SocioModel &s) { EXPECT_EQ(s.saldoCuentaCorriente, 1250); }},
            C{"/saldo_cuenta_corriente", 12.0, {}},
            C{"/alerta_salud", true, [](const SocioModel &s) { EXPECT_TRUE(s.alertaSalud); }},
            C{"/telefono", "11 5555", [](const SocioModel &s) { EXPECT_EQ(s.valor("telefono"), "11 5555"); }},
            C{"/contacto_emergencia_vinculo", "madre",
              [](const SocioModel &s) { EXPECT_EQ(s.contactoEmergenciaVinculo, "madre"); }},
            C{"/telefono", 115555, {}},
            C{"/medicos", Json::object(),
              [](const SocioModel &s) {
                  ASSERT_TRUE(s.medicos.has_value()) << "an empty object is a record with nothing in it";
                  // Equality with a default-made record shows that no medical field was filled in
                  // with an invented value.
                  EXPECT_EQ(*s.medicos, SocioMedicosModel());
              }},
            C{"/medicos", Json{{"alergias", "Penicilina"}, {"grupo_sanguineo", nullptr}},
              [](const SocioModel &s) {
                  EXPECT_EQ(s.medicos->alergias, "Penicilina");
                  // valor() looks a text up by its JSON key, so this also checks that the key
                  // "alergias" leads to the same field as the member above.
                  EXPECT_EQ(s.medicos->valor("alergias"), "Penicilina");
                  EXPECT_EQ(s.medicos->grupoSanguineo, std::nullopt);
              }},
            C{"/medicos", Json::array(), {}},
        },
        SocioModel::fromJson);
}

TEST(SocioCuerpo, KeysInOrderWithAndWithoutTheMedicalPermission) {
    SocioCuerpo c;
    // The texts are keyed by their JSON names and chosen to show one rule each: the name is
    // trimmed, the blank phone becomes null, and the allergy must vanish or appear according to
    // the permission.
    c.textos = {{"nombre", "  Ana  "}, {"dni", "30111222"}, {"telefono", "   "}, {"alergias", " Polen "}};
    c.fechaNacimiento = QStringLiteral("1990-05-10");
    c.descuento = 15;

    // Without the permission the body has ten texts, the birth date, activo and the discount, 13
    // keys in all. Medical keys are omitted because a null would be a value in its own right.
    const OrderedJson sin = c.toJson(false);
    EXPECT_EQ(sin.size(), 13u);
    EXPECT_EQ(clavesDe(sin), QStringList({"nombre", "dni", "telefono", "email", "direccion", "sexo", "observaciones",
                                          "contacto_emergencia_nombre", "contacto_emergencia_telefono",
                                          "contacto_emergencia_vinculo", "fecha_nacimiento", "activo",
                                          "porcentaje_descuento"}));
    // Texts that were never set, such as email, are still sent as null, and activo is true because
    // the body starts that way.
    EXPECT_EQ(sin.dump(),
              R"({"nombre":"Ana","dni":"30111222","telefono":null,"email":null,"direccion":null,"sexo":null,)"
              R"("observaciones":null,"contacto_emergencia_nombre":null,"contacto_emergencia_telefono":null,)"
              R"("contacto_emergencia_vinculo":null,"fecha_nacimiento":"1990-05-10","activo":true,)"
              R"("porcentaje_descuento":15})");
    EXPECT_FALSE(sin.contains("alergias")) << "left out, not null";

    const OrderedJson con = c.toJson(true);
    EXPECT_EQ(con.size(), 24u); // ten texts, nine medical, two dates, activo, descuento, consentimiento
    // Skips the ten general texts; the nine medical ones come next, ahead of the dates. The
    // following check starts at 19, which is 10 + 9.
    EXPECT_EQ(clavesDe(con).mid(10, 9), QStringList({"grupo_sanguineo", "obra_social", "numero_afiliado", "alergias",
                                                     "condiciones_medicas", "medicacion", "lesiones", "restricciones",
                                                     "observaciones_medicas"}));
    EXPECT_EQ(clavesDe(con).mid(19), QStringList({"fecha_nacimiento", "apto_medico_vence", "activo",
                                                  "porcentaje_descuento", "consentimiento_salud"}));
    EXPECT_EQ(con["alergias"], "Polen");
    // A date that was not filled in goes as null, while the consent always goes as a boolean,
    // false unless it was given.
    EXPECT_TRUE(con["apto_medico_vence"].is_null());
    EXPECT_EQ(con["consentimiento_salud"], false);
}

TEST(Porcentaje, AWholePercentFromZeroToHundredOrNone) {
    // Outer spaces and leading zeros are accepted, so " 7 " and "007" both give 7. Signs, decimals
    // and a percent mark are refused instead of being partly read, and so are 150, for being over
    // 100, and the twenty nines, which do not fit in 64 bits. Digits of other scripts are refused
    // too.
    const std::pair<QString, std::optional<qint64>> casos[] = {
        {"15", 15},  {" 7 ", 7},  {"0", 0},  {"100", 100}, {"007", 7},
        {"15%", {}}, {"15,5", {}}, {"15.0", {}}, {"abc", {}}, {"-20", {}}, {"150", {}}, {"", {}},
        {"99999999999999999999", {}}, {QString::fromUtf8("\u0661\u0665"), {}}, // Arabic-Indic digits
    };
    for (const auto &[texto, esperado] : casos) EXPECT_EQ(porcentaje::leerEntero(texto), esperado) << texto.toStdString();
    // An empty discount box means no discount, so blank gives 0 here although leerEntero gives
    // none. Text that cannot be read still gives none, which keeps a mistyped "15%" from passing
    // as 0.
    EXPECT_EQ(porcentaje::leerDescuento("  "), 0);
    EXPECT_EQ(porcentaje::leerDescuento(" 15 "), 15);
    EXPECT_EQ(porcentaje::leerDescuento("15%"), std::nullopt);
}

TEST(SocioCambioModelJson, KeepsTheOrderOfTheChanges) {
    // Parsed as OrderedJson because the order would already be lost in plain Json, which would
    // hand the changes over as activo, dni, telefono.
    const auto c = SocioCambioModel::fromJson(OrderedJson::parse(
        R"({"accion": "actualizado", "entidad": "ficha", "cambios": {"telefono": 1, "activo": 2, "dni": 3},
            "user_nombre": "Ana", "created_at": "2026-03-01T13:05:00Z"})"));
    EXPECT_EQ(clavesDe(c.cambios), QStringList({"telefono", "activo", "dni"}));
    EXPECT_EQ(c.userNombre, "Ana");
    ASSERT_TRUE(c.createdAt.has_value());
    EXPECT_EQ(c.createdAt->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(13, 5), Qt::UTC));
    // The instant was checked in UTC above; this checks separately that the value is held in local
    // time for display.
    EXPECT_EQ(c.createdAt->timeSpec(), Qt::LocalTime);

    const auto sinNada = SocioCambioModel::fromJson(
        OrderedJson::parse(R"({"accion": "creado", "entidad": "ficha", "cambios": null})"));
    // Null changes become an empty object, so code that walks through the changes needs no special
    // case for them.
    EXPECT_TRUE(sinNada.cambios.is_object() && sinNada.cambios.empty());
    EXPECT_EQ(sinNada.createdAt, std::nullopt);
    EXPECT_EQ(sinNada.userNombre, std::nullopt);

    // These lack the action, send the changes as a list, or carry an unreadable date. An absent
    // date is accepted, as seen above, but a wrong one is not.
    for (const char *malo : {R"({"entidad": "ficha"})", R"({"accion": "x", "entidad": "ficha", "cambios": []})",
                             R"({"accion": "x", "entidad": "ficha", "created_at": "ayer"})"}) {
        EXPECT_THROW({ [[maybe_unused]] const auto m = SocioCambioModel::fromJson(OrderedJson::parse(malo)); },
                     json_read::TypeError)
            << malo;
    }
}

TEST(ServicioModel, ReadsDefaultsAndDisplayTexts) {
    const Json base = Json::parse(
        R"({"id": "p1", "nombre": "Pilates", "precio": 1999, "duracion_cantidad": 1, "duracion_unidad": "meses"})");
    using C = JsonCase<ServicioModel>;
    // The price is a whole number, so 19.99 is refused. The duration must be present, whereas a
    // null entry limit means there is none.
    test::expectJsonCases<ServicioModel>(
        base,
        {
            C{"/activo", std::nullopt, [](const ServicioModel &s) { EXPECT_TRUE(s.activo); }},
            C{"/precio", 19.99, {}},
            C{"/duracion_cantidad", std::nullopt, {}},
            C{"/limite_ingresos", nullptr, [](const ServicioModel &s) { EXPECT_EQ(s.limiteIngresos, std::nullopt); }},
        },
        ServicioModel::fromJson);

    struct Caso {
        qint64 cantidad;
        const char *unidad;
        std::optional<qint64> limite;
        std::optional<QString> periodo;
        const char *duracion;
        const char *limiteTexto;
    };
    // The duration takes its singular at 1, for months and days alike. Without a limit the text
    // says entries are unlimited; with a limit but no period, as in the last row, the limit is
    // worded as a total.
    const Caso casos[] = {
        {1, "meses", std::nullopt, std::nullopt, "1 mes", "Ingresos ilimitados"},
        {3, "meses", 2, QStringLiteral("semana"), "3 meses", "2 ingresos por semana"},
        {3, "dias", 8, QStringLiteral("total"), "3 días", "8 ingresos en total"},
        {1, "dias", 1, QStringLiteral("total"), "1 día", "1 ingresos en total"},
        {2, "semanas", 5, std::nullopt, "2 días", "5 ingresos en total"},
    };
    for (const Caso &c : casos) {
        // Just the four fields set below differ from a new plan, which shows that the two texts
        // need neither a name nor a price.
        ServicioModel s;
        s.duracionCantidad = c.cantidad;
        s.duracionUnidad = QString::fromUtf8(c.unidad);
        s.limiteIngresos = c.limite;
        s.limitePeriodo = c.periodo;
        EXPECT_EQ(s.duracionTexto(), QString::fromUtf8(c.duracion));
        EXPECT_EQ(s.limiteTexto(), QString::fromUtf8(c.limiteTexto));
    }
}

TEST(ServicioCuerpo, KeysInOrderWithNulls) {
    // Values follow the field order: name, price, duration count and unit, entry limit, limit
    // period, active.
    ServicioCuerpo c{QStringLiteral("  Pilates "), 250000, std::nullopt, QStringLiteral("meses"), std::nullopt,
                     std::nullopt, false};
    // Absent numbers and periods are sent as null, not left out, and the name is trimmed.
    // Comparing the dump also fixes the order of the keys.
    EXPECT_EQ(c.toJson().dump(),
              R"({"nombre":"Pilates","precio":250000,"duracion_cantidad":null,"duracion_unidad":"meses",)"
              R"("limite_ingresos":null,"limite_periodo":null,"activo":false})");
}

TEST(MembresiaModelJson, DefaultsAndNotStartedYet) {
    // Leaves out estado, vigente and dias_restantes on purpose: their defaults together are what
    // make a membership count as not started.
    const Json base = Json::parse(
        R"({"id": "m1", "servicio_nombre": "Pilates", "precio": 1999, "inicio": "2026-03-01", "vence": "2026-03-31"})");
    using C = JsonCase<MembresiaModel>;
    // The first row is the pending case: active, not in force, 0 days left, not frozen. The later
    // rows with a check change one of those conditions each (-2 days, in force, frozen,
    // cancelled), and any one of them is enough to end it.
    test::expectJsonCases<MembresiaModel>(
        base,
        {
            C{"/estado", std::nullopt,
              [](const MembresiaModel &m) {
                  EXPECT_EQ(m.estado, "activa");
                  EXPECT_FALSE(m.vigente);
                  EXPECT_EQ(m.diasRestantes, 0);
                  EXPECT_TRUE(m.pendienteDeInicio());
              }},
            C{"/precio", std::nullopt, {}},
            C{"/precio", 19.99, {}},
            C{"/vence", nullptr, {}},
            C{"/dias_restantes", -2, [](const MembresiaModel &m) { EXPECT_FALSE(m.pendienteDeInicio()); }},
            C{"/vigente", true, [](const MembresiaModel &m) { EXPECT_FALSE(m.pendienteDeInicio()); }},
            C{"/congelada_desde", "2026-03-10",
              [](const MembresiaModel &m) {
                  // There is no separate frozen flag in the answer; having a congelada_desde date
                  // is what makes it frozen.
                  EXPECT_TRUE(m.congelada());
                  EXPECT_FALSE(m.pendienteDeInicio());
              }},
            C{"/estado", "cancelada", [](const MembresiaModel &m) { EXPECT_FALSE(m.pendienteDeInicio()); }},
        },
        MembresiaModel::fromJson);
}

TEST(ImportacionSociosModelJson, EveryKeyIsRequired) {
    // Has one error entry so that the pointers into /errores/0 below have something to remove. The
    // warnings list is empty, yet its key must still be there.
    const Json base = Json::parse(R"({"nuevos": 3, "con_servicio": 2, "ya_existian": 1, "cantidad_errores": 1,
        "errores": [{"fila": 4, "motivo": "Falta el DNI"}], "cantidad_avisos": 0, "avisos": []})");
    const auto m = ImportacionSociosModel::fromJson(base);
    EXPECT_EQ(m.errores, (std::vector<FilaImportacionModel>{{4, "Falta el DNI"}}));
    using C = JsonCase<ImportacionSociosModel>;
    std::vector<C> casos;
    // Takes one key out at a time, the two inside the error entry included, and expects a refusal
    // each time: a missing count must not be shown as 0.
    for (const char *clave : {"/nuevos", "/con_servicio", "/ya_existian", "/cantidad_errores", "/errores",
                              "/cantidad_avisos", "/avisos", "/errores/0/fila", "/errores/0/motivo"})
        casos.push_back(C{clave, std::nullopt, {}});
    casos.push_back(C{"/nuevos", 3.5, {}});
    test::expectJsonCases<ImportacionSociosModel>(base, casos, ImportacionSociosModel::fromJson);
}
