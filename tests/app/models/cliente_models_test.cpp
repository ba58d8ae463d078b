// Strict reading of customers, their current account, its movements and their figures.
#include "json_cases.h"

#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"

using test::JsonCase;

namespace cliente_models_test {

// The discount of 15 and the inactive state differ from the defaults, 0 and active. If the reader
// skipped either key, the comparison with the full customer would fail instead of passing by
// chance.
Json clienteCompleto() {
    return Json::parse(R"({"id": "c1", "nombre": "Lucía Pérez", "dni_cuit": "27-30111222-4",
        "condicion_iva": "monotributista", "direccion": "San Martín 120", "telefono": "261 555-0101",
        "email": "lucia@example.com", "zona": "Centro", "porcentaje_descuento": 15, "activo": false,
        "limite_cuenta_corriente": 2000000})");
}

// A single account movement, placed as the only row of the page in the account test, where the
// paths with index 0 point at it.
Json movimiento() {
    return Json::parse(R"({"id": "m1", "tipo": "venta", "monto": 2500, "created_at": "2026-03-01T13:00:00Z",
        "usuario": {"name": "Ana"}, "nota": "Venta #12"})");
}

} // namespace cliente_models_test

TEST(ClienteModelJson, ReadsEveryFieldAndTheDefaults) {
    const ClienteModel c = ClienteModel::fromJson(cliente_models_test::clienteCompleto());
    EXPECT_EQ(c, (ClienteModel{"c1", "Lucía Pérez", QStringLiteral("27-30111222-4"), "monotributista",
                               QStringLiteral("San Martín 120"), QStringLiteral("261 555-0101"),
                               QStringLiteral("lucia@example.com"), QStringLiteral("Centro"), 15, false, 2000000}));

    // The three keys a customer can't do without. A customer with no activo key counts as active,
    // and a missing limit stays empty, which keeps it apart from a limit of zero.
    Json minimo = Json::parse(R"({"id": "c2", "nombre": "Juan", "condicion_iva": "consumidor_final"})");
    const ClienteModel m = ClienteModel::fromJson(minimo);
    EXPECT_EQ(m.porcentajeDescuento, 0);
    EXPECT_TRUE(m.activo);
    EXPECT_EQ(m.limiteCuentaCorriente, std::nullopt);
    EXPECT_EQ(m.dniCuit, std::nullopt);

    using C = JsonCase<ClienteModel>;
    // Null behaves like a missing key for the optional fields, so the discount becomes 0 and the
    // customer active. A wrong type never falls back that way: 0 isn't taken as false, and a
    // discount of "10" or 10.5 is refused. The tax condition is required and has no default.
    test::expectJsonCases<ClienteModel>(
        cliente_models_test::clienteCompleto(),
        {
            C{"/porcentaje_descuento", nullptr, [](const ClienteModel &x) { EXPECT_EQ(x.porcentajeDescuento, 0); }},
            C{"/porcentaje_descuento", 10.5, {}},
            C{"/porcentaje_descuento", "10", {}},
            C{"/activo", nullptr, [](const ClienteModel &x) { EXPECT_TRUE(x.activo); }},
            C{"/activo", 0, {}},
            C{"/limite_cuenta_corriente", nullptr,
              [](const ClienteModel &x) { EXPECT_EQ(x.limiteCuentaCorriente, std::nullopt); }},
            C{"/limite_cuenta_corriente", 100.0, {}},
            C{"/condicion_iva", std::nullopt, {}},
            C{"/condicion_iva", nullptr, {}},
            C{"/nombre", std::nullopt, {}},
            C{"/id", 1, {}},
            C{"/email", nullptr, [](const ClienteModel &x) { EXPECT_EQ(x.email, std::nullopt); }},
            C{"/zona", 3, {}},
        },
        ClienteModel::fromJson);
}

TEST(ClienteModelJson, TaxConditionLabelsInTheirOrder) {
    // The two lists are filled in step and then compared by position, so the test fixes the order
    // of the conditions as well as which label belongs to which value.
    QStringList valores, etiquetas;
    for (const auto &c : condicion_iva::todas()) {
        valores << c.valor;
        etiquetas << c.etiqueta;
    }
    EXPECT_EQ(valores, (QStringList{"consumidor_final", "responsable_inscripto", "monotributista", "exento"}));
    EXPECT_EQ(etiquetas, (QStringList{"Consumidor Final", "Responsable Inscripto", "Monotributista", "Exento"}));
    EXPECT_EQ(condicion_iva::etiqueta("exento"), "Exento");
    // An unknown value comes back unchanged, so a condition missing from the table still shows
    // some text and not a blank.
    EXPECT_EQ(condicion_iva::etiqueta("no_categorizado"), "no_categorizado");
}

TEST(ClienteCuentaCorrienteJson, AccountAndMovements) {
    // The braces around movimiento() make data an array of one element. The page claims a total of
    // 21 over two pages while holding one row, and the reader accepts that: it doesn't compare the
    // counts with the rows.
    Json cuenta{{"saldo", 5000},
                {"limite", nullptr},
                {"movimientos",
                 {{"data", {cliente_models_test::movimiento()}}, {"current_page", 1}, {"last_page", 2}, {"total", 21}}}};
    const ClienteCuentaCorrienteModel c = ClienteCuentaCorrienteModel::fromJson(cuenta);
    EXPECT_EQ(c.saldo, 5000);
    EXPECT_EQ(c.limite, std::nullopt);
    // Stops the test if the page is empty, because the next line takes a reference to its first
    // row.
    ASSERT_EQ(c.movimientos.data.size(), 1u);
    const CuentaCorrienteMovimientoModel &m = c.movimientos.data[0];
    EXPECT_EQ(m.tipo, "venta");
    EXPECT_EQ(m.monto, 2500);
    EXPECT_EQ(m.createdAt, QDateTime(QDate(2026, 3, 1), QTime(13, 0), Qt::UTC));
    // The comparison above accepts any zone for the same instant, so the conversion to local time
    // needs its own check.
    EXPECT_EQ(m.createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(m.usuarioNombre, "Ana");
    EXPECT_EQ(m.nota, "Venta #12");

    using C = JsonCase<ClienteCuentaCorrienteModel>;
    // Rows with /movimientos/data/0 reach into the first movement. One bad movement refuses the
    // whole account, so no row is silently dropped. A movement without user, user name or note is
    // accepted, but its type, amount and date are required. The page object and its total are
    // required too.
    test::expectJsonCases<ClienteCuentaCorrienteModel>(
        cuenta,
        {
            C{"/movimientos", nullptr, {}},
            C{"/movimientos/total", std::nullopt, {}},
            C{"/saldo", std::nullopt, {}},
            C{"/saldo", 50.5, {}},
            C{"/limite", 4000, [](const ClienteCuentaCorrienteModel &x) { EXPECT_EQ(x.limite, 4000); }},
            C{"/movimientos/data/0/usuario", nullptr,
              [](const ClienteCuentaCorrienteModel &x) { EXPECT_EQ(x.movimientos.data[0].usuarioNombre, std::nullopt); }},
            C{"/movimientos/data/0/usuario/name", nullptr,
              [](const ClienteCuentaCorrienteModel &x) { EXPECT_EQ(x.movimientos.data[0].usuarioNombre, std::nullopt); }},
            C{"/movimientos/data/0/usuario", "Ana", {}},
            C{"/movimientos/data/0/nota", std::nullopt,
              [](const ClienteCuentaCorrienteModel &x) { EXPECT_EQ(x.movimientos.data[0].nota, std::nullopt); }},
            C{"/movimientos/data/0/created_at", nullptr, {}},
            C{"/movimientos/data/0/created_at", "ayer", {}},
            C{"/movimientos/data/0/tipo", std::nullopt, {}},
            C{"/movimientos/data/0/monto", "25", {}},
        },
        ClienteCuentaCorrienteModel::fromJson);
}

TEST(ClienteEstadisticasJson, ThreePeriods) {
    // Today's figures are zero on purpose: a zero is a proper value here and must not be confused
    // with a missing period.
    Json e = Json::parse(R"({"hoy": {"total": 0, "cantidad": 0}, "mes": {"total": 150000, "cantidad": 1},
                             "anio": {"total": 990000, "cantidad": 7}})");
    EXPECT_EQ(ClienteEstadisticasModel::fromJson(e),
              (ClienteEstadisticasModel{{0, 0}, {150000, 1}, {990000, 7}}));
    using C = JsonCase<ClienteEstadisticasModel>;
    // All three periods are required, along with both figures in each. A null period is refused
    // and doesn't count as one without sales, and a total of 1500.0 fails because it is a float.
    test::expectJsonCases<ClienteEstadisticasModel>(e,
                                                    {
                                                        C{"/anio", std::nullopt, {}},
                                                        C{"/hoy", nullptr, {}},
                                                        C{"/mes/cantidad", std::nullopt, {}},
                                                        C{"/mes/total", 1500.0, {}},
                                                    },
                                                    ClienteEstadisticasModel::fromJson);
}
