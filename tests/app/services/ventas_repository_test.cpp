// The sales queries, the void and the statistics against the fake service.
#include "app_fixture.h"
#include "json_cases.h"
#include "local_database.h"
#include "sent_requests.h"

#include "providers/ventas_providers.h"

using test::Answer;
using test::JsonCase;

namespace {

// Enough for a sale to be read, but without subtotal or descuento, so the local table cannot store
// it. The write-through test adds those fields to one sale and leaves them out of another.
nlohmann::ordered_json ventaBody(const std::string &id, const std::string &estado = "completada") {
    return {{"id", id}, {"numero", 7}, {"total", 1000}, {"forma_pago", "efectivo"}, {"tipo_comprobante", "X"},
            {"estado", estado}};
}

Json periodoJson() {
    // The ten figures all differ, so a field read from the wrong key shows up in the comparison.
    // The seven amounts by form of payment add up to the total of 500000.
    return Json::parse(R"({"total": 500000, "cantidad": 12, "efectivo": 200000, "tarjeta": 150000,
        "cuenta_corriente": 50000, "transferencia": 40000, "mercado_pago_directo": 30000, "mercado_pago": 20000,
        "mercado_pago_sin_registrar": 10000, "mercado_pago_sin_registrar_cantidad": 2})");
}

// Puts the same figures under each of the four periods, so the cases below can damage any one of
// them and leave the rest valid.
Json estadisticasJson() {
    Json stats;
    for (const char *key : {"hoy", "semana", "mes", "anio"}) stats[key] = periodoJson();
    return stats;
}

} // namespace

class VentasRepositoryTest : public test::AppFixture {
protected:
    test::TempDatabaseFile file;
    // Places the app's database on this test's own temporary file. The write-through test reads
    // its rows back from there, and since googletest builds a new fixture for each test, no rows
    // carry over.
    std::vector<state::Override> overrides() override { return {test::localDatabaseOverride(file)}; }

    std::shared_ptr<VentasRepository> repo() { return container().read(ventas_providers::ventasRepositoryProvider); }
};

TEST_F(VentasRepositoryTest, EveryRequestIsSentAsTheServiceExpects) {
    service.on("GET", "/ventas", Answer::json({{"data", {ventaBody("v1")}}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}));
    // The v in the pattern keeps it from matching /ventas/estadisticas and the other fixed paths,
    // which have routes of their own.
    service.on("GET", "^/ventas/v.+", Answer::json(ventaBody("v/1")));
    service.on("POST", "^/ventas/.+/anular", Answer::json(ventaBody("v/1", "anulada")));
    service.on("GET", "/ventas/estadisticas", Answer::json(estadisticasJson()));
    service.on("GET", "/ventas/estadisticas-mensuales", Answer::json({{"meses", nlohmann::ordered_json::array()}}));
    service.on("GET", "/ventas/productos-mas-vendidos", Answer::json({{"productos", nlohmann::ordered_json::array()}}));

    // Each entry pairs a call with the method, target and body it must send; an empty body means
    // none is sent. The id v/1 has to appear as v%2F1, and the status filter comes before the page
    // number. The lambdas capture by reference and run when the table is handed over below, so
    // they must not outlive this test.
    const std::vector<test::SentRequest> cases = {
        {[&] { EXPECT_EQ(test::runSync(repo()->listar(std::nullopt)).data.at(0).id, "v1"); }, "GET", "/ventas?page=1", ""},
        {[&] { test::runSync(repo()->listar(QStringLiteral("anulada"))); }, "GET", "/ventas?estado=anulada&page=1", ""},
        {[&] { EXPECT_EQ(test::runSync(repo()->ver("v/1")).id, "v/1"); }, "GET", "/ventas/v%2F1", ""},
        {[&] { EXPECT_TRUE(test::runSync(repo()->anular("v/1", "Cargada dos veces")).estaAnulada()); }, "POST",
         "/ventas/v%2F1/anular", R"({"motivo":"Cargada dos veces"})"},
        {[&] { test::runSync(repo()->estadisticas()); }, "GET", "/ventas/estadisticas", ""},
        {[&] { EXPECT_TRUE(test::runSync(repo()->estadisticasMensuales()).empty()); }, "GET",
         "/ventas/estadisticas-mensuales", ""},
        {[&] { EXPECT_TRUE(test::runSync(repo()->productosMasVendidos("anio")).empty()); }, "GET",
         "/ventas/productos-mas-vendidos?periodo=anio", ""},
    };
    test::expectEachSends(service, cases);
}

TEST_F(VentasRepositoryTest, FailuresReachTheCallerUnchanged) {
    service.on("POST", "/ventas/v1/anular", Answer::json(422, {{"message", "La venta ya está anulada"}}));
    try {
        test::runSync(repo()->anular("v1", "x"));
        // Without this line a call that returned normally would let the test pass. The try block
        // is used in place of EXPECT_THROW because the status is checked as well.
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        EXPECT_EQ(e.status(), 422);
    }
    // The connection is cut without any HTTP answer. That has to reach the caller as ApiError too,
    // the same type as a refusal by the service.
    service.on("GET", "/ventas", Answer::dropped());
    EXPECT_THROW(test::runSync(repo()->listar(std::nullopt)), ApiError); // no local fallback
    service.on("GET", "/ventas", Answer::json({{"data", {{{"id", "v1"}}}}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}));
    EXPECT_THROW(test::runSync(repo()->listar(std::nullopt)), json_read::TypeError);
}

TEST_F(VentasRepositoryTest, StatisticsOfTheFourPeriods) {
    // The values are positional, in the order of the struct's fields: total and count first, then
    // the amounts, then the count of unregistered payments. Adding or moving a field there means
    // changing this line.
    const VentaResumenPeriodo full{500000, 12, 200000, 150000, 50000, 40000, 30000, 20000, 10000, 2};
    EXPECT_EQ(VentasEstadisticasModel::fromJson(estadisticasJson()), (VentasEstadisticasModel{full, full, full, full}));

    using C = JsonCase<VentasEstadisticasModel>;
    // Builds a check that one field of the month was read as 0. The member pointer is captured by
    // value because the parameter is gone by the time the check runs.
    const auto zero = [](qint64 VentaResumenPeriodo::*field) {
        return [field](const VentasEstadisticasModel &s) { EXPECT_EQ(s.mes.*field, 0); };
    };
    // Each case changes one place of the valid document: nullopt removes the key, other values
    // replace it. Cases with a check must be read, those with {} must be refused. The transfer and
    // mercado_pago fields fall back to 0 when absent or null, but a wrong value such as 1.5 still
    // fails. Cash, card and account amounts have no fallback, and 1500.0 is refused for being a
    // real number, although it is whole.
    test::expectJsonCases<VentasEstadisticasModel>(
        estadisticasJson(),
        {
            C{"/mes/transferencia", std::nullopt, zero(&VentaResumenPeriodo::transferencia)},
            C{"/mes/transferencia", nullptr, zero(&VentaResumenPeriodo::transferencia)},
            C{"/mes/mercado_pago_directo", std::nullopt, zero(&VentaResumenPeriodo::mercadoPagoDirecto)},
            C{"/mes/mercado_pago", nullptr, zero(&VentaResumenPeriodo::mercadoPago)},
            C{"/mes/mercado_pago_sin_registrar", std::nullopt, zero(&VentaResumenPeriodo::mercadoPagoSinRegistrar)},
            C{"/mes/mercado_pago_sin_registrar_cantidad", std::nullopt,
              zero(&VentaResumenPeriodo::mercadoPagoSinRegistrarCantidad)},
            C{"/mes/transferencia", 1.5, {}},
            C{"/hoy/efectivo", std::nullopt, {}},
            C{"/hoy/efectivo", nullptr, {}},
            C{"/semana/total", 1500.0, {}},
            C{"/semana/cantidad", "12", {}},
            C{"/anio/tarjeta", std::nullopt, {}},
            C{"/anio/cuenta_corriente", std::nullopt, {}},
            C{"/anio", std::nullopt, {}},
            C{"/hoy", nullptr, {}},
            C{"/semana", Json::array(), {}},
        },
        VentasEstadisticasModel::fromJson);
}

TEST_F(VentasRepositoryTest, MonthlyTotalsAndBestSellersInTheServicesOrder) {
    // February comes before January on purpose: sorting by date would swap the two, and the list
    // must keep the order of the answer.
    service.on("GET", "/ventas/estadisticas-mensuales",
               Answer::json({{"meses",
                              {{{"anio", 2026}, {"mes", 2}, {"total", 900000}, {"cantidad", 30}},
                               {{"anio", 2026}, {"mes", 1}, {"total", 800000}, {"cantidad", 25}}}}}));
    EXPECT_EQ(test::runSync(repo()->estadisticasMensuales()),
              (std::vector<EstadisticaMensualModel>{{2026, 2, 900000, 30}, {2026, 1, 800000, 25}}));
    // Here a2 precedes a1, so sorting by article id would be noticed as well.
    service.on("GET", "/ventas/productos-mas-vendidos",
               Answer::json({{"productos",
                              {{{"articulo_id", "a2"}, {"descripcion", "Agua"}, {"cantidad_vendida", 40}, {"total_vendido", 40000}},
                               {{"articulo_id", "a1"}, {"descripcion", "Barra"}, {"cantidad_vendida", 9}, {"total_vendido", 13500}}}}}));
    EXPECT_EQ(test::runSync(repo()->productosMasVendidos("mes")),
              (std::vector<ProductoMasVendidoModel>{{"a2", "Agua", 40, 40000}, {"a1", "Barra", 9, 13500}}));

    // One damaged entry, or a missing list, must fail the whole call; it is not skipped or read as
    // an empty list. The first text of each pair just names the case in a failure message.
    const std::vector<std::pair<std::string, nlohmann::ordered_json>> malformedMeses = {
        {"sin meses", nlohmann::ordered_json::object()},
        {"sin mes", {{"meses", {{{"anio", 2026}, {"total", 1}, {"cantidad", 1}}}}}},
        {"total real", {{"meses", {{{"anio", 2026}, {"mes", 1}, {"total", 1.5}, {"cantidad", 1}}}}}},
        {"no es objeto", {{"meses", {2026}}}},
    };
    for (const auto &[name, body] : malformedMeses) {
        SCOPED_TRACE(name);
        service.on("GET", "/ventas/estadisticas-mensuales", Answer::json(body));
        EXPECT_THROW(test::runSync(repo()->estadisticasMensuales()), json_read::TypeError);
    }
    // The first case has a list, but under the key of the monthly totals. In the third the article
    // id is the number 1, which must not be converted to the text "1".
    const std::vector<std::pair<std::string, nlohmann::ordered_json>> malformedProductos = {
        {"sin productos", {{"meses", nlohmann::ordered_json::array()}}},
        {"cantidad real", {{"productos", {{{"articulo_id", "a1"}, {"descripcion", "x"}, {"cantidad_vendida", 1.5}, {"total_vendido", 1}}}}}},
        {"id numerico", {{"productos", {{{"articulo_id", 1}, {"descripcion", "x"}, {"cantidad_vendida", 1}, {"total_vendido", 1}}}}}},
        {"sin total", {{"productos", {{{"articulo_id", "a1"}, {"descripcion", "x"}, {"cantidad_vendida", 1}}}}}},
    };
    for (const auto &[name, body] : malformedProductos) {
        SCOPED_TRACE(name);
        service.on("GET", "/ventas/productos-mas-vendidos", Answer::json(body));
        EXPECT_THROW(test::runSync(repo()->productosMasVendidos("mes")), json_read::TypeError);
    }
}

TEST_F(VentasRepositoryTest, SalesOfTheAnswersAreWrittenThroughWithTheirLines) {
    nlohmann::ordered_json venta = ventaBody("v1");
    // The figures agree with each other: 3 units at 400 give the subtotal of 1200, and less the
    // discount of 200 that is the total of 1000 set by ventaBody.
    venta["subtotal"] = 1200;
    venta["descuento"] = 200;
    venta["cliente_id"] = "c1";
    venta["created_at"] = "2026-03-07T12:00:00Z";
    venta["items"] = {{{"id", "i1"}, {"articulo", {{"id", "a1"}, {"descripcion", "Agua"}}}, {"cantidad", 3},
                       {"precio_unitario", 400}, {"subtotal", 1200}}};
    nlohmann::ordered_json incompleta = ventaBody("v2"); // no amounts: the local row cannot take it
    service.on("GET", "/ventas", Answer::json({{"data", {venta, incompleta}}, {"current_page", 1}, {"last_page", 1},
                                               {"total", 2}}));
    // Both sales come back although just one can be stored. A row the local table refuses must not
    // fail the listing or drop the sale from it.
    EXPECT_EQ(test::runSync(repo()->listar(std::nullopt)).data.size(), 2u);

    // Read from the same container as the repository, so this is the database the repository wrote
    // to.
    auto db = container().read(sync_providers::appDatabaseProvider);
    const auto ventas = test::runSync(db->select(db->localVentas).get());
    ASSERT_EQ(ventas.size(), 1u);
    // The creation time is stored as a UTC date and time, not as the text received.
    EXPECT_EQ(ventas[0], (LocalVenta{"v1", 7, QStringLiteral("c1"), "efectivo", "X", 1200, 200, 1000, std::nullopt,
                                     QDateTime(QDate(2026, 3, 7), QTime(12, 0), Qt::UTC), false}));
    const auto lineas = test::runSync(db->select(db->localVentaItems).get());
    ASSERT_EQ(lineas.size(), 1u);
    // The line takes its sale id v1 from the sale around it, as the item itself has none, and its
    // article id from the nested articulo object.
    EXPECT_EQ(lineas[0], (LocalVentaItem{"i1", "v1", "a1", 3, 400, 1200}));

    // A void answers the sale again: the local row follows it.
    venta["total"] = 0;
    venta["estado"] = "anulada";
    service.on("POST", "/ventas/v1/anular", Answer::json(venta));
    test::runSync(repo()->anular("v1", "Error de carga"));
    // The total tells that the row was rewritten: the listing stored 1000 and the void answered 0.
    EXPECT_EQ(test::runSync(db->select(db->localVentas).get()).at(0).total, 0);
}
