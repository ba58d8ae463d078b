// The stand-in service's own rules over HTTP, which the end-to-end runs and anyone trying the
// application rely on: sales move stock and the register once, pulls answer what changed, the
// refusals carry what the application reads, a Point charge is approved after a few reads.
#include "standin_process.h"

#include "core/network/paginated_response.h"
#include "core/offline/sync_mapping.h"
#include "models/arca_configuracion_model.h"
#include "models/arca_estado.h"
#include "models/articulo_model.h"
#include "models/caja_model.h"
#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"
#include "models/comision_empleado_model.h"
#include "models/compra_model.h"
#include "models/empleado_model.h"
#include "models/faltantes_model.h"
#include "models/gimnasio_config_model.h"
#include "models/info_version.h"
#include "models/ingreso_model.h"
#include "models/membresia_model.h"
#include "models/movimiento_stock_model.h"
#include "models/nota_credito_model.h"
#include "models/notificacion_model.h"
#include "models/point_cobro_model.h"
#include "models/presupuesto_model.h"
#include "models/producto_lookup_result.h"
#include "models/proveedor_model.h"
#include "models/remito_model.h"
#include "models/reporte_fila_model.h"
#include "models/rutina_model.h"
#include "models/servicio_model.h"
#include "models/socio_cambio_model.h"
#include "models/socio_model.h"
#include "models/user_model.h"
#include "models/vencimiento_model.h"
#include "models/venta_model.h"
#include "models/ventas_estadisticas_model.h"

#include <gtest/gtest.h>

#include <functional>

namespace standin_test {

using Json = nlohmann::json;

// One service serves the whole suite, so what a test sells, opens or voids stays for the tests
// after it. That is why they compare with values read just before and use device ids of their own
// instead of counting on fixed totals or on an order between tests.
class StandinService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        standin = new test::StandinProcess;
        standin->start();
    }
    // Deleting the object also stops the process and removes its temporary directory, and with it
    // the data the suite wrote.
    static void TearDownTestSuite() {
        delete standin;
        standin = nullptr;
    }
    // Signs requests as the administrator. Tests that need the cashier's token, or none, call the
    // process directly with that token.
    static test::StandinProcess::Answer call(const std::string &method, const std::string &path, const Json &body = nullptr) {
        return standin->call(method, path, body);
    }
    // Opens a register period with 100000 in cash for the device. An ASSERT that fails in a helper
    // leaves the helper and not the test, so the test goes on and its later checks fail too.
    static void abrirCaja(const std::string &device) {
        ASSERT_EQ(call("POST", "/caja/abrir", {{"monto_inicial", 100000}, {"device_id", device}, {"nombre_dispositivo", nullptr}}).status, 201);
    }
    // An article whose price in force is its sale price.
    static Json articuloSinPromocion() {
        // Held in a variable so that the loop's reference into data stays alive; get() returns a
        // temporary that would be gone before the first pass.
        const Json lista = standin->get("/articulos");
        for (const Json &a : lista.at("data"))
            if (!a.at("promocion_vigente").get<bool>()) return a;
        throw std::runtime_error("sin artículos");
    }
    // Asks the service each time, so a difference between two calls is what the requests in
    // between did to the stock.
    static int64_t stockDe(const std::string &id) { return standin->get("/articulos/" + id).at("stock_actual"); }
    // The totals of the device's open period; at() throws when the answer carries none.
    static Json resumenDe(const std::string &device) { return standin->get("/caja/actual?device_id=" + device).at("resumen"); }

    // Static because the suite's setup and teardown are static and each test gets its own fixture
    // object; inline lets it be defined inside the class.
    static inline test::StandinProcess *standin = nullptr;
};

// The sale carries an id chosen by the client. That id is what lets the service tell a sale sent
// again from a new one, and the test also uses it to void the sale.
TEST_F(StandinService, ASaleMovesStockAndTheRegisterOnceAndAVoidUndoesIt) {
    abrirCaja("d-venta");
    const Json articulo = articuloSinPromocion();
    const std::string id = articulo.at("id");
    const int64_t stock = stockDe(id);
    const int64_t precio = articulo.at("precio_vigente");
    // Json::array makes items a list of one line. Plain braces around two pairs that begin with a
    // string would turn into an object instead.
    const Json pedido{{"id", "venta-e2e-1"}, {"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", "d-venta"},
                      {"items", Json::array({{{"articulo_id", id}, {"cantidad", 2}}})}};

    const auto primera = call("POST", "/ventas", pedido);
    ASSERT_EQ(primera.status, 201) << primera.body.dump();
    EXPECT_EQ(primera.body.at("total"), 2 * precio);
    EXPECT_EQ(primera.body.at("items").at(0).at("articulo").at("descripcion"), articulo.at("descripcion"));
    // The same request again is answered 200 and not 201, with the number of the first sale: the
    // client gets its answer and no second sale is made.
    const auto repetida = call("POST", "/ventas", pedido);
    EXPECT_EQ(repetida.status, 200);
    EXPECT_EQ(repetida.body.at("numero"), primera.body.at("numero"));
    // Two units left although the request went out twice; a second sale would have made it 4.
    EXPECT_EQ(stockDe(id), stock - 2);
    EXPECT_EQ(resumenDe("d-venta").at("ventas"), 2 * precio);
    // The cash is the opening amount plus the sale: at a price of 1500 it would be 100000 + 3000 =
    // 103000.
    EXPECT_EQ(resumenDe("d-venta").at("total_efectivo"), 100000 + 2 * precio);

    const auto anulada = call("POST", "/ventas/venta-e2e-1/anular", {{"motivo", "Prueba"}});
    ASSERT_EQ(anulada.status, 200);
    EXPECT_EQ(anulada.body.at("estado"), "anulada");
    EXPECT_EQ(stockDe(id), stock);
    // Back to 0 because this period was opened by this test and holds no other sale.
    EXPECT_EQ(resumenDe("d-venta").at("ventas"), 0);
    // A second void is refused, otherwise the two units would come back to stock twice.
    EXPECT_EQ(call("POST", "/ventas/venta-e2e-1/anular", {{"motivo", "Otra vez"}}).status, 422);
}

TEST_F(StandinService, APullAnswersWhatChangedSinceTheServerTimeItGave) {
    abrirCaja("d-pull");
    // The time comes from the service and not from the test's clock, so a difference between the
    // two clocks cannot hide a change or repeat one.
    const std::string desde = standin->get("/sync/pull").at("server_time");
    // Nothing was written since that time, so the tables come back empty. The period opened just
    // before the first pull is already behind it.
    const Json nada = standin->get("/sync/pull?since=" + desde).at("changes");
    EXPECT_TRUE(nada.at("ventas").empty());
    EXPECT_TRUE(nada.at("caja_movimientos").empty());

    // The amount is sent as a positive 500 and its type says that it goes out; the sign is put on
    // by the service.
    ASSERT_EQ(call("POST", "/caja/movimiento", {{"id", "mov-pull"}, {"tipo", "retiro"}, {"monto", 500}, {"nota", "x"}, {"device_id", "d-pull"}}).status, 201);
    const Json cambios = standin->get("/sync/pull?since=" + desde).at("changes");
    // ASSERT, because the lines below read element 0.
    ASSERT_EQ(cambios.at("caja_movimientos").size(), 1u);
    EXPECT_EQ(cambios.at("caja_movimientos").at(0).at("id"), "mov-pull");
    EXPECT_EQ(cambios.at("caja_movimientos").at(0).at("monto"), -500) << "a withdrawal is stored negative, as the local table";
    // A cash movement touches no article, so the pull must not send the catalogue along with it.
    EXPECT_TRUE(cambios.at("articulos").empty());
    // A since that is not a time is refused instead of being taken as no since, which would answer
    // as a first pull.
    EXPECT_EQ(call("GET", "/sync/pull?since=ayer").status, 422);
}

// A table of requests and the refusal each one must get: the status, a message in text and, for a
// 422, the names of the fields at fault, which are the keys under errors.
TEST_F(StandinService, RefusalsCarryTheStatusAndFieldsTheApplicationReads) {
    // The cashier's token is passed explicitly in the cases below; the default would be the
    // administrator's, who may do these things.
    const std::string cajero = standin->signIn(standin->cashierEmail(), standin->cashierPassword());
    struct Caso {
        const char *nombre;
        test::StandinProcess::Answer respuesta;
        int status;
        std::vector<std::string> campos;
    };
    // The requests are sent while this list is built, in order, and the loop below just looks at
    // the answers. The bad sale breaks three rules at once, with a quantity of 0, an unknown
    // article and an account sale without a customer, and the answer must name all three rather
    // than stop at the first. The sale the cashier tries to void does not exist, yet 403 is
    // expected and not 404: the permission is checked before the sale is looked up.
    const std::vector<Caso> casos{
        {"movement without fields", call("POST", "/caja/movimiento", Json::object()), 422, {"tipo", "monto", "device_id"}},
        {"sale with a bad line", call("POST", "/ventas", {{"tipo_comprobante", "X"}, {"forma_pago", "cuenta_corriente"}, {"device_id", "d"},
                                                          {"items", Json::array({{{"articulo_id", "no-existe"}, {"cantidad", 0}}})}}),
         422, {"items.0.cantidad", "items.0.articulo_id", "cliente_id"}},
        {"wrong password", standin->call("POST", "/login", {{"email", standin->adminEmail().toStdString()}, {"password", "mala"}}, ""), 422, {"email"}},
        {"no token", standin->call("GET", "/me", nullptr, ""), 401, {}},
        {"cashier on employees", standin->call("GET", "/empleados", nullptr, cajero), 403, {}},
        {"cashier adjusting stock",
         standin->call("POST", "/articulos/" + articuloSinPromocion().at("id").get<std::string>() + "/ajustar-stock",
                       {{"cantidad", 1}, {"nota", "x"}}, cajero),
         403, {}},
        {"cashier repricing", standin->call("POST", "/articulos/actualizar-precios-masivo",
                                            {{"campo", "precio_venta"}, {"tipo", "porcentaje"}, {"valor", 10}}, cajero),
         403, {}},
        {"cashier voiding a sale", standin->call("POST", "/ventas/cualquiera/anular", {{"motivo", "x"}}, cajero), 403, {}},
        {"unknown barcode", call("GET", "/articulos/buscar-codigo/0000000000000"), 404, {}},
    };
    // The trace adds the case's name to each failure, as the same checks run for all of them.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.respuesta.status, c.status) << c.respuesta.body.dump();
        EXPECT_TRUE(c.respuesta.body.at("message").is_string());
        // Cases without field names skip this, so a 401, 403 or 404 need not carry errors.
        for (const std::string &campo : c.campos) EXPECT_TRUE(c.respuesta.body.at("errors").contains(campo)) << campo;
    }
}

// Follows a card charge from the terminal to the sale it pays: the intent is made, read until it
// is finished, and its id then goes with the sale.
TEST_F(StandinService, APointChargeIsApprovedOnTheThirdReadAndJoinsItsSale) {
    const Json terminales = standin->get("/tenant/mercadopago/devices");
    const std::string terminal = terminales.at("devices").at(0).at("id");
    const auto intento = call("POST", "/tenant/mercadopago/payment-intent", {{"device_id", terminal}, {"monto", 5000}});
    ASSERT_EQ(intento.status, 201);
    const std::string id = intento.body.at("payment_intent_id");
    std::vector<std::string> estados;
    // Each read moves the charge one step, so the test needs no waiting: open, on the terminal,
    // finished. The fourth read shows that it stays finished.
    for (int i = 0; i < 4; ++i) estados.push_back(standin->get("/tenant/mercadopago/payment-intent/" + id).at("status"));
    EXPECT_EQ(estados, (std::vector<std::string>{"OPEN", "ON_TERMINAL", "FINISHED", "FINISHED"}));

    const Json articulo = articuloSinPromocion();
    // mp_order_id is what ties the sale to the charge; the sale itself goes as an ordinary card
    // sale.
    ASSERT_EQ(call("POST", "/ventas", {{"tipo_comprobante", "X"}, {"forma_pago", "tarjeta"}, {"device_id", "d-point"}, {"mp_order_id", id},
                                       {"items", Json::array({{{"articulo_id", articulo.at("id")}, {"cantidad", 1}}})}})
                  .status,
              201);
    // The charges are looked through by id, since other charges may be in the list as well. The
    // return on a match keeps the failure at the end for the case where none was found.
    const Json cobros = standin->get("/tenant/mercadopago/cobros");
    for (const Json &c : cobros.at("data"))
        if (c.at("id") == id) {
            // The list has its own word for the state: the intent says FINISHED where the charge
            // says aprobado.
            EXPECT_EQ(c.at("estado"), "aprobado");
            EXPECT_TRUE(c.at("venta").is_object());
            return;
        }
    ADD_FAILURE() << "the charge is not listed";
}

// A payment intent asked again under its client id (an answer lost on the way) is the one already
// made: one charge on the terminal; another client id is another intent.
TEST_F(StandinService, APaymentIntentAskedAgainUnderItsClientIdIsTheSameCharge) {
    const Json terminales = standin->get("/tenant/mercadopago/devices");
    const std::string terminal = terminales.at("devices").at(0).at("id");
    // The id is chosen by the client, as for a sale. The service started for this suite has not
    // seen it yet, so the first request must answer 201 and the second 200.
    const Json cuerpo = {{"id", "5b0c7a52-0d8e-4d59-9d40-1d3f1b0a7e01"}, {"device_id", terminal}, {"monto", 5000}};
    const auto primera = call("POST", "/tenant/mercadopago/payment-intent", cuerpo);
    const auto segunda = call("POST", "/tenant/mercadopago/payment-intent", cuerpo);
    ASSERT_EQ(primera.status, 201);
    ASSERT_EQ(segunda.status, 200);
    EXPECT_EQ(segunda.body.at("payment_intent_id"), primera.body.at("payment_intent_id"));
    // A copy with the same terminal and amount, so that the id alone makes it another charge. Two
    // equal charges in a row are legitimate and must not be merged.
    Json otro = cuerpo;
    otro["id"] = "5b0c7a52-0d8e-4d59-9d40-1d3f1b0a7e02";
    EXPECT_NE(call("POST", "/tenant/mercadopago/payment-intent", otro).body.at("payment_intent_id"),
              primera.body.at("payment_intent_id"));
}

// The demo business's answers, read by the application's own readers: a shape the stand-in
// gets wrong shows here rather than as an error page.
TEST_F(StandinService, ItsAnswersReadWithTheApplicationsOwnReaders) {
    // The first part collects real ids and a barcode from the lists, because the paths in the
    // table below are built from them.
    const Json articulos = standin->get("/articulos");
    // Read into the model and not left as JSON, since the table needs the article's id and barcode
    // as the application sees them.
    const auto pagina = PaginatedResponse<ArticuloModel>::fromJson(articulos, ArticuloModel::fromJson);
    ASSERT_FALSE(pagina.data.empty());
    const ArticuloModel &articulo = pagina.data.front();
    const Json ventas = standin->get("/ventas");
    const std::string ventaId = ventas.at("data").at(0).at("id");
    const std::string cliente = "/clientes/" + standin->get("/clientes").at("data").at(0).at("id").get<std::string>();
    // Applies a reader to each element. The check matters: looping over a null gives no passes and
    // looping over an object visits its values, so a wrong shape could get through without an
    // error.
    const auto lista = [](const Json &j, auto leer) {
        if (!j.is_array()) throw std::runtime_error("se esperaba una lista");
        for (const Json &e : j) leer(e);
    };
    const Json socios = standin->get("/gimnasio/socios?page=1");
    const std::string socioId = socios.at("data").at(0).at("id");
    // Pairs a path with the reader for its answer. The readers' results are thrown away: a reader
    // passes by not throwing, and some also check a value. To cover a new answer of the service,
    // add a pair here.
    const std::vector<std::pair<std::string, std::function<void(const Json &)>>> casos{
        {"/gimnasio/socios?page=1", [](const Json &j) { PaginatedResponse<SocioModel>::fromJson(j, SocioModel::fromJson); }},
        {"/gimnasio/socios/" + socioId, [](const Json &j) { SocioModel::fromJson(j); }},
        {"/gimnasio/socios/" + socioId + "/membresias", [&](const Json &j) { lista(j, MembresiaModel::fromJson); }},
        {"/gimnasio/socios/" + socioId + "/historial?page=1",
         [&](const Json &j) { lista(j.at("data"), [](const Json &e) { SocioCambioModel::fromJson(OrderedJson(e)); }); }},
        {"/gimnasio/servicios?todos=1", [&](const Json &j) { lista(j, ServicioModel::fromJson); }},
        {"/gimnasio/ingresos?filtro=todos", [](const Json &j) { IngresosDelDiaModel::fromJson(j); }},
        {"/gimnasio/socios/" + socioId + "/ingresos?page=1",
         [](const Json &j) { PaginatedResponse<IngresoModel>::fromJson(j, IngresoModel::fromJson); }},
        {"/gimnasio/configuracion", [](const Json &j) { EXPECT_EQ(GimnasioConfigModel::fromJson(j).avisoDias, 5); }},
        {"/gimnasio/tablets", [&](const Json &j) { lista(j, TabletModel::fromJson); }},
        {"/gimnasio/socios/" + socioId + "/rutinas", [&](const Json &j) { lista(j, RutinaModel::fromJson); }},
        {"/gimnasio/ejercicios", [&](const Json &j) {
             lista(j, EjercicioPropioModel::fromJson);
             // An empty list would read without error and prove nothing about the shape of an
             // exercise, so the demo business must have one.
             EXPECT_FALSE(j.empty()) << "the demo business has an own exercise";
         }},
        {"/me", [](const Json &j) { EXPECT_TRUE(UserModel::fromJson(j).tenantId.has_value()); }},
        {"/app-version?producto=gimnasio&plataforma=mac", [](const Json &j) { EXPECT_TRUE(InfoVersion::desdeJson(j).has_value()); }},
        {"/articulos/" + articulo.id.toStdString(), [](const Json &j) { ArticuloModel::fromJson(j); }},
        {"/articulos/" + articulo.id.toStdString() + "/movimientos", [&](const Json &j) { lista(j.at("data"), MovimientoStockModel::fromJson); }},
        {"/articulos/buscar-codigo/" + articulo.codigoBarras.value_or("").toStdString(),
         [](const Json &j) { EXPECT_TRUE(ProductoLookupResult::fromJson(j).esArticuloPropio()); }},
        {"/articulos/buscar-codigo/7790895000997", [](const Json &j) { EXPECT_FALSE(ProductoLookupResult::fromJson(j).esArticuloPropio()); }},
        {"/caja/historial", [](const Json &j) { PaginatedResponse<CajaModel>::fromJson(j, CajaModel::fromJson); }},
        {"/ventas", [](const Json &j) { PaginatedResponse<VentaModel>::fromJson(j, VentaModel::fromJson); }},
        {"/ventas/" + ventaId, [](const Json &j) { EXPECT_TRUE(VentaModel::fromJson(j).items.has_value()); }},
        {"/ventas/estadisticas", [](const Json &j) { VentasEstadisticasModel::fromJson(j); }},
        {"/ventas/estadisticas-mensuales", [&](const Json &j) { lista(j.at("meses"), EstadisticaMensualModel::fromJson); }},
        {"/ventas/productos-mas-vendidos?periodo=anio", [&](const Json &j) { lista(j.at("productos"), ProductoMasVendidoModel::fromJson); }},
        {"/clientes", [](const Json &j) { PaginatedResponse<ClienteModel>::fromJson(j, ClienteModel::fromJson); }},
        {cliente, [](const Json &j) { ClienteModel::fromJson(j); }},
        {cliente + "/cuenta-corriente", [](const Json &j) { ClienteCuentaCorrienteModel::fromJson(j); }},
        {cliente + "/estadisticas", [](const Json &j) { ClienteEstadisticasModel::fromJson(j); }},
        {cliente + "/ventas", [](const Json &j) { PaginatedResponse<VentaModel>::fromJson(j, VentaModel::fromJson); }},
        {"/empleados", [&](const Json &j) { lista(j, EmpleadoModel::fromJson); }},
        {"/empleados/comisiones?desde=2020-01-01&hasta=2040-12-31", [](const Json &j) { ComisionesReporteModel::fromJson(j); }},
        {"/reportes/ventas-por-zona?desde=2020-01-01&hasta=2040-12-31", [&](const Json &j) { lista(j, ReporteFilaModel::fromJson); }},
        {"/ventas/" + ventaId + "/notas-credito", [&](const Json &j) { lista(j, NotaCreditoModel::fromJson); }},
        {"/notas-credito?page=1", [](const Json &j) {
             // The page is kept in a variable to check that it has a note; with an empty page the
             // reader for notes would not run at all.
             const auto notas = PaginatedResponse<NotaCreditoModel>::fromJson(j, NotaCreditoModel::fromJson);
             EXPECT_FALSE(notas.data.empty()) << "the demo business has a credit note";
         }},
        {"/tenant/mercadopago/cobros?page=1", [](const Json &j) { PaginatedResponse<PointCobroModel>::fromJson(j, PointCobroModel::fromJson); }},
        {"/notificaciones", [](const Json &j) {
             const NotificacionesModel m = NotificacionesModel::fromJson(j);
             // The total counts the notices in the answer: nothing is counted that the list does
             // not show.
             EXPECT_EQ(m.total, qint64(m.data.size()));
             EXPECT_FALSE(m.data.empty()) << "the demo business has articles at their minimum";
         }},
        {"/articulos/stock-bajo", [](const Json &j) { EXPECT_FALSE(FaltantesModel::fromJson(j).data.empty()); }},
        {"/gimnasio/vencimientos?estado=por_vencer", [](const Json &j) {
             const VencimientosModel m = VencimientosModel::fromJson(j);
             // The count is compared with the list as well, so it must be above 0 first: 0 and an
             // empty list would agree and show nothing.
             EXPECT_GT(m.porVencer, 0);
             EXPECT_EQ(m.porVencer, qint64(m.data.size()));
         }},
        {"/gimnasio/vencimientos?estado=vencidos", [](const Json &j) {
             const VencimientosModel m = VencimientosModel::fromJson(j);
             // The same for the expired ones: in this answer the list follows the filter, so its
             // length goes with vencidos and not with porVencer.
             EXPECT_GT(m.vencidos, 0);
             EXPECT_EQ(m.vencidos, qint64(m.data.size()));
         }},
        {"/arca/estado", [](const Json &j) { EXPECT_TRUE(ArcaEstado::fromJson(j).activo); }},
        {"/arca/configuracion", [](const Json &j) { ArcaConfiguracionModel::fromJson(j); }},
        {"/proveedores", [](const Json &j) { PaginatedResponse<ProveedorModel>::fromJson(j, ProveedorModel::fromJson); }},
        {"/compras?page=1", [](const Json &j) { PaginatedResponse<CompraModel>::fromJson(j, CompraModel::fromJson); }},
        {"/remitos?page=1", [](const Json &j) { PaginatedResponse<RemitoModel>::fromJson(j, RemitoModel::fromJson); }},
        {"/sync/pull",
         [&](const Json &j) {
             const Json &c = j.at("changes");
             lista(c.at("articulos"), sync_mapping::companionArticuloFromServerJson);
             lista(c.at("clientes"), sync_mapping::companionClienteFromServerJson);
             lista(c.at("cajas"), sync_mapping::companionCajaFromServerJson);
             lista(c.at("caja_movimientos"), sync_mapping::companionCajaMovimientoFromServerJson);
             lista(c.at("ventas"), sync_mapping::companionVentaFromServerJson);
             lista(c.at("venta_items"), sync_mapping::companionVentaItemFromServerJson);
         }},
    };
    // A reader that throws is noted as a failure of its path and the loop goes on to the rest. A
    // status other than 200 makes get() throw outside that check, which ends the test. The dump is
    // cut at 400 bytes to keep the message short.
    for (const auto &[ruta, leer] : casos) {
        SCOPED_TRACE(ruta);
        const Json respuesta = standin->get(ruta);
        EXPECT_NO_THROW(leer(respuesta)) << respuesta.dump().substr(0, 400);
    }
}

// Covers both ways to an invoice: asked for with the sale, as type F, and asked for later for a
// sale made as X.
TEST_F(StandinService, AnInvoiceIsAuthorisedForASaleAndTravelsWithIt) {
    const Json articulo = articuloSinPromocion();
    const auto venta = call("POST", "/ventas", {{"tipo_comprobante", "F"}, {"forma_pago", "efectivo"}, {"device_id", "d-factura"},
                                                {"items", Json::array({{{"articulo_id", articulo.at("id")}, {"cantidad", 3}}})}});
    ASSERT_EQ(venta.status, 201) << venta.body.dump();
    // Read again from the service rather than taken from the answer to the sale, to show that the
    // invoice is stored with it.
    const VentaModel leida = VentaModel::fromJson(standin->get("/ventas/" + venta.body.at("id").get<std::string>()));
    // ASSERT, because the next line takes the value out of the optional.
    ASSERT_TRUE(leida.comprobanteArca.has_value());
    const ComprobanteArcaModel &c = *leida.comprobanteArca;
    EXPECT_TRUE(c.autorizado());
    EXPECT_EQ(c.letra, "B") << "a registered business invoicing a final consumer";
    EXPECT_EQ(c.importeTotal, leida.total);
    // Net and VAT must add up to the total exactly, so the rounding of one has to be made up in
    // the other.
    EXPECT_EQ(c.importeNeto + c.importeIva, leida.total);
    EXPECT_TRUE(c.cae.has_value());
    EXPECT_EQ(call("POST", "/ventas/" + venta.body.at("id").get<std::string>() + "/factura/enlace").status, 200);

    // A sale sent as "X" is invoiced on request, once.
    const auto sinFactura = call("POST", "/ventas", {{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", "d-factura"},
                                                     {"items", Json::array({{{"articulo_id", articulo.at("id")}, {"cantidad", 1}}})}});
    const std::string id = sinFactura.body.at("id");
    // Before it is asked for there is no invoice, which makes the one below the result of the
    // request and not of the sale.
    EXPECT_TRUE(sinFactura.body.at("comprobante_arca").is_null());
    const auto primera = call("POST", "/ventas/" + id + "/facturar");
    // Asked twice, as after a lost answer. Both answers must carry the same invoice id, since a
    // second invoice for one sale would declare it twice.
    const auto segunda = call("POST", "/ventas/" + id + "/facturar");
    ASSERT_EQ(primera.status, 200);
    EXPECT_EQ(ComprobanteArcaModel::fromJson(primera.body).id, ComprobanteArcaModel::fromJson(segunda.body).id);
}

// A credit note returns units the sale still has to give back: the stock comes back, the units
// left shrink, and the note shows in the sale's notes and in the list.
TEST_F(StandinService, ACreditNoteReturnsOnlyWhatIsLeftOfTheSale) {
    const Json articulo = articuloSinPromocion();
    const std::string articuloId = articulo.at("id");
    const auto venta = call("POST", "/ventas", {{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", "d-nc"},
                                                {"items", Json::array({{{"articulo_id", articuloId}, {"cantidad", 3}}})}});
    ASSERT_EQ(venta.status, 201) << venta.body.dump();
    const std::string id = venta.body.at("id");
    // A credit note names the line of the sale and not the article; the units left to return are
    // counted on that line.
    const std::string lineaId = venta.body.at("items").at(0).at("id");
    // Read after the sale, so the three units are already out and the note alone makes the
    // difference.
    const int64_t stock = stockDe(articuloId);

    const auto nota = call("POST", "/ventas/" + id + "/notas-credito",
                           {{"motivo", "Vencido"}, {"items", Json::array({{{"venta_item_id", lineaId}, {"cantidad", 2}}})}});
    ASSERT_EQ(nota.status, 201) << nota.body.dump();
    const NotaCreditoModel leida = NotaCreditoModel::fromJson(nota.body);
    EXPECT_EQ(leida.ventaNumero, venta.body.at("numero").get<int64_t>());
    // Valued at the unit price of the sale's line: with 1500 for each unit, 2 units give 3000.
    EXPECT_EQ(leida.total, 2 * venta.body.at("items").at(0).at("precio_unitario").get<int64_t>());
    EXPECT_EQ(stockDe(articuloId), stock + 2);

    // 3 sold less 2 returned leave 1, so asking for 2 again is refused as a whole; the one unit
    // left is not returned in part.
    const auto demasiado = call("POST", "/ventas/" + id + "/notas-credito",
                                {{"motivo", "Otra"}, {"items", Json::array({{{"venta_item_id", lineaId}, {"cantidad", 2}}})}});
    EXPECT_EQ(demasiado.status, 422);
    // The error names the position of the line, counted from 0, and its field, so the application
    // can mark the right one.
    EXPECT_TRUE(demasiado.body.at("errors").contains("items.0.cantidad")) << demasiado.body.dump();
    // The refused note left nothing behind: the sale still has just the first.
    EXPECT_EQ(standin->get("/ventas/" + id + "/notas-credito").size(), 1u);
    // The list puts the newest first; the demo business's own note comes after it.
    EXPECT_EQ(standin->get("/notas-credito").at("data").at(0).at("id"), nota.body.at("id"));
}

// Quotes read with the application's own readers: created with a special price and a discount,
// linked, answered, edited with a line without article, and turned into a sale that keeps the
// quote's total and moves the stock of its article lines.
TEST_F(StandinService, AQuoteGoesFromOfferToSale) {
    // Two different articles are needed, one sold at its own price and one at a special price.
    // Those on promotion are left out so that the price in force is the plain one.
    std::vector<Json> articulos;
    const Json catalogo = standin->get("/articulos");
    for (const Json &a : catalogo.at("data"))
        if (!a.at("promocion_vigente").get<bool>() && articulos.size() < 2) articulos.push_back(a);
    ASSERT_EQ(articulos.size(), 2u);
    const std::string a1 = articulos[0].at("id"), a2 = articulos[1].at("id");
    const int64_t precio1 = articulos[0].at("precio_vigente");
    // Read before the quote exists and compared after the conversion, so it would also show units
    // taken by the quote or its edit.
    const int64_t stock2 = standin->get("/articulos/" + a2).at("stock_actual");
    const std::string clienteId = standin->get("/clientes").at("data").at(0).at("id");

    // The first line sends no price and gets the article's; the second sends 12345, which takes
    // the place of the article's own.
    const auto creado = call("POST", "/presupuestos",
                             {{"cliente_id", clienteId}, {"dias_validez", 30}, {"observaciones", "Entrega en 48 h"},
                              {"descuento_porcentaje", 10.0},
                              {"items", Json::array({{{"articulo_id", a1}, {"cantidad", 2}},
                                                     {{"articulo_id", a2}, {"cantidad", 1}, {"precio_unitario", 12345}}})}});
    ASSERT_EQ(creado.status, 201) << creado.body.dump();
    const PresupuestoModel p = PresupuestoModel::fromJson(creado.body);
    // With a first price of 1000 the subtotal is 2000 + 12345 = 14345. The total is checked
    // against the discount the service answers, so the test does not depend on how the 10 % is
    // rounded.
    EXPECT_EQ(p.subtotal, 2 * precio1 + 12345);
    EXPECT_EQ(p.total, *p.subtotal - *p.descuento);
    // The stand-in counts days in Argentina (UTC-3).
    EXPECT_EQ(p.createdAt->toOffsetFromUtc(-3 * 3600).date().daysTo(*p.validoHasta), 30);
    ASSERT_TRUE(p.comercio);
    EXPECT_FALSE(p.comercio->nombreComercio.isEmpty());
    EXPECT_EQ(p.etiquetaEstado(), "Vigente");
    const std::string id = p.id.toStdString();

    // Making the link also stores it: the quote read afterwards carries the same address.
    const auto enlace = EnlacePresupuesto::fromJson(call("POST", "/presupuestos/" + id + "/enlace").body);
    EXPECT_TRUE(enlace.whatsapp.startsWith("https://wa.me/"));
    EXPECT_EQ(PresupuestoModel::fromJson(standin->get("/presupuestos/" + id)).enlace, enlace.enlace);

    // An edit keeps a line without article.
    const auto editado = call("PUT", "/presupuestos/" + id,
                              {{"cliente_id", clienteId}, {"dias_validez", 30}, {"observaciones", nullptr},
                               {"descuento_porcentaje", 10.0},
                               {"items", Json::array({{{"articulo_id", a1}, {"cantidad", 2}, {"precio_unitario", precio1}},
                                                      {{"articulo_id", a2}, {"cantidad", 1}, {"precio_unitario", 12345}},
                                                      {{"articulo_id", nullptr}, {"cantidad", 1}, {"descripcion", "Flete"},
                                                       {"precio_unitario", 5000}}})}});
    ASSERT_EQ(editado.status, 200) << editado.body.dump();
    // The edit sends the full list of lines, and the answer has the two articles and the freight
    // line in the order sent.
    const PresupuestoModel e = PresupuestoModel::fromJson(editado.body);
    ASSERT_EQ(e.items->size(), 3u);
    // A line without article still has an article description, a general one; the text typed for
    // it is kept apart, in descripcion.
    EXPECT_EQ(e.items->at(2).articuloDescripcion, "Artículo");
    EXPECT_EQ(e.items->at(2).descripcion, "Flete");
    EXPECT_FALSE(e.items->at(2).articuloId);

    // Plays the customer's part, who would answer on the quote's page. The answer also marks the
    // quote as seen, so both times are set below.
    ASSERT_EQ(call("POST", "/__demo/presupuestos/" + id + "/respuesta", {{"respuesta", "aceptado"}, {"comentario", "Dale"}}).status, 200);
    const PresupuestoModel aceptado = PresupuestoModel::fromJson(standin->get("/presupuestos/" + id));
    EXPECT_EQ(aceptado.etiquetaEstado(), "Aceptado");
    EXPECT_TRUE(aceptado.respondidoAt && aceptado.vistoAt);
    EXPECT_EQ(call("PUT", "/presupuestos/" + id, {{"items", Json::array()}}).status, 422);

    // The lines and prices come from the quote; the request adds what a quote does not have: the
    // type, the payment and the device.
    const auto convertida = call("POST", "/presupuestos/" + id + "/convertir-venta",
                                 {{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", "d-presupuesto"}});
    ASSERT_EQ(convertida.status, 201) << convertida.body.dump();
    const VentaModel venta = VentaModel::fromJson(convertida.body);
    // Compared with the edited quote and not with the first one, so the freight line and the
    // discount must both reach the sale.
    EXPECT_EQ(venta.total, e.total);
    EXPECT_EQ(venta.items->size(), 3u);
    // One unit less over the whole life of the quote: making it and editing it took nothing, and
    // the conversion took it once.
    EXPECT_EQ(standin->get("/articulos/" + a2).at("stock_actual").get<int64_t>(), stock2 - 1);
    EXPECT_EQ(PresupuestoModel::fromJson(standin->get("/presupuestos/" + id)).etiquetaEstado(), "Convertido");
    // A converted quote cannot be voided any more; the sale that came out of it stands on its own.
    EXPECT_EQ(call("POST", "/presupuestos/" + id + "/anular", {{"motivo", "x"}}).status, 422);

    const auto duplicado = call("POST", "/presupuestos/" + id + "/duplicar");
    ASSERT_EQ(duplicado.status, 201);
    const PresupuestoModel d = PresupuestoModel::fromJson(duplicado.body);
    // The special price of 12345 is not copied: the duplicate is a new offer and takes the price
    // now in force.
    EXPECT_EQ(d.items->at(1).precioUnitario, articulos[1].at("precio_vigente").get<int64_t>()) << "today's price";
    EXPECT_EQ(d.etiquetaEstado(), "Vigente");
    // The list puts the newest first, so the duplicate is at its front.
    const auto lista = PaginatedResponse<PresupuestoModel>::fromJson(standin->get("/presupuestos?page=1"), PresupuestoModel::fromJson);
    EXPECT_EQ(lista.data.front().id, d.id);
}

} // namespace standin_test

namespace standin_test {

// The purchase is made on account, so it changes the stock and the balance owed together. The test
// follows both through the purchase, its void and a payment.
TEST_F(StandinService, APurchaseRaisesStockAndTheSupplierDebtItsVoidUndoesThemAndAPaymentSettlesTheDebt) {
    const std::string proveedor = standin->get("/proveedores").at("data").at(0).at("id");
    const std::string cuenta = "/proveedores/" + proveedor + "/cuenta-corriente";
    const Json articulo = articuloSinPromocion();
    const std::string id = articulo.at("id");
    const int64_t stock = stockDe(id);
    // The demo supplier may already have a balance, so the test checks the change and not a fixed
    // amount.
    const int64_t saldo = standin->get(cuenta).at("saldo");

    const auto compra = call("POST", "/compras", {{"proveedor_id", proveedor}, {"forma_pago", "cuenta_corriente"},
                                                  {"actualiza_costo", true}, {"numero_factura", "A-0001"},
                                                  {"device_id", "d-compra"},
                                                  {"items", {{{"articulo_id", id}, {"cantidad", 3}, {"precio_unitario", 1234}}}}});
    ASSERT_EQ(compra.status, 201) << compra.body.dump();
    const CompraModel leida = CompraModel::fromJson(compra.body);
    // 3 units at 1234 are 3702; with one line and no discount the line's subtotal is the same.
    EXPECT_EQ(leida.total, 3702);
    EXPECT_EQ(leida.items->at(0).subtotal, 3702);
    EXPECT_EQ(stockDe(id), stock + 3);
    EXPECT_EQ(standin->get("/articulos/" + id).at("precio_costo"), 1234) << "the cost follows the purchase";
    const auto deuda = ProveedorCuentaCorrienteModel::fromJson(standin->get(cuenta));
    // The whole purchase goes to the debt, as it was made on account: a balance of 1000 would
    // become 4702.
    EXPECT_EQ(deuda.saldo, saldo + 3702);
    const auto historial = PaginatedResponse<CompraModel>::fromJson(standin->get("/proveedores/" + proveedor + "/compras"),
                                                                    CompraModel::fromJson);
    // The purchase just made must come first in the supplier's history.
    EXPECT_EQ(historial.data.at(0).id, leida.id);

    const auto anulada = call("POST", "/compras/" + leida.id.toStdString() + "/anular", {{"motivo", "Cargada dos veces"}});
    ASSERT_EQ(anulada.status, 200);
    EXPECT_TRUE(CompraModel::fromJson(anulada.body).estaAnulada());
    // The void takes back the 3 units and, below, the 3702 of debt, so both return to what they
    // were before the purchase.
    EXPECT_EQ(stockDe(id), stock);
    EXPECT_EQ(standin->get(cuenta).at("saldo"), saldo);
    // Any status but 200 will do here; what matters is that a second void is not carried out,
    // which would take the units and the debt off twice.
    EXPECT_NE(call("POST", "/compras/" + leida.id.toStdString() + "/anular", {{"motivo", "Otra vez"}}).status, 200);

    // Pays exactly what was owed before the purchase, which is the balance again once the purchase
    // is void. The answer is checked just when there was a debt, and then nothing is left to pay.
    const auto pago = call("POST", "/proveedores/" + proveedor + "/pagos",
                           {{"monto", saldo}, {"forma_pago", "transferencia"}, {"nota", nullptr}, {"device_id", "d-compra"}});
    if (saldo > 0) {
        ASSERT_EQ(pago.status, 201) << pago.body.dump();
        EXPECT_EQ(pago.body.at("saldo"), 0);
    }
}

TEST_F(StandinService, ADeliveryNoteTakesStockAtOnceAndBecomesOneSale) {
    const Json articulo = articuloSinPromocion();
    const std::string id = articulo.at("id");
    const int64_t stock = stockDe(id);
    const auto remito = call("POST", "/remitos", {{"items", {{{"articulo_id", id}, {"cantidad", 2}}}}});
    ASSERT_EQ(remito.status, 201) << remito.body.dump();
    const RemitoModel leido = RemitoModel::fromJson(remito.body);
    EXPECT_TRUE(leido.estaVigente());
    // The note is valued at the prices in force when it is made, and the sale made from it must
    // keep that total.
    EXPECT_EQ(leido.total, 2 * articulo.at("precio_vigente").get<int64_t>());
    // The goods leave with the note: the units are gone before there is a sale.
    EXPECT_EQ(stockDe(id), stock - 2);
    const std::string ruta = "/remitos/" + leido.id.toStdString();

    // The refusal must leave the note as it was, since the conversion after it uses the same note
    // and has to succeed.
    EXPECT_NE(call("POST", ruta + "/convertir-venta", {{"tipo_comprobante", "X"}, {"forma_pago", "cuenta_corriente"},
                                                       {"device_id", "d-remito"}}).status, 201)
        << "no account sale without a customer";
    const auto venta = call("POST", ruta + "/convertir-venta",
                            {{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", "d-remito"}});
    ASSERT_EQ(venta.status, 201) << venta.body.dump();
    EXPECT_EQ(VentaModel::fromJson(venta.body).total, leido.total);
    EXPECT_EQ(stockDe(id), stock - 2) << "the stock left with the note, not again with the sale";
    // The note is read again because the conversion answers with the sale and not with the note.
    EXPECT_EQ(RemitoModel::fromJson(standin->get(ruta)).estado, "convertido");
    // Voiding it would put back units that now belong to the sale.
    EXPECT_NE(call("POST", ruta + "/anular", {{"motivo", "x"}}).status, 200) << "a converted note is not voided";
}

// The sale a note becomes carries each line's category, brand, cost and VAT rate, as a quote's
// sale does: the reports group it under them and count its cost.
TEST_F(StandinService, ADeliveryNotesSaleLinesKeepTheArticlesCategoryBrandCostAndRate) {
    // Stays null until a fitting article is found. It needs a brand and a cost above 0, so that
    // losing either shows in the reports, and a VAT rate other than 21, so that a sale line that
    // simply said 21 would not pass.
    Json articulo;
    const Json suplementos = standin->get("/articulos?search=Suplementos");
    for (const Json &a : suplementos.at("data"))
        if (!a.at("promocion_vigente").get<bool>() && a.at("marca").is_string() && a.at("precio_costo").get<int64_t>() > 0 &&
            a.at("alicuota_iva").get<double>() != 21.0) {
            articulo = a;
            break;
        }
    // Stops here when the catalogue has no such article, as the values below are read from it.
    ASSERT_FALSE(articulo.is_null()) << "a supplement not on promotion";
    const std::string rubro = articulo.at("rubro"), marca = articulo.at("marca");
    const int64_t precio = articulo.at("precio_vigente"), costo = articulo.at("precio_costo");
    // One row of a sales report. The zeros are the row of a label that is not in the report yet,
    // so the first sale under a label can be compared like any other.
    struct Fila {
        int64_t cantidad = 0, total = 0, costo = 0;
        bool operator==(const Fila &) const = default;
    };
    // Finds a label's row in the report by category or by brand. The wide range of dates takes in
    // the demo business's sales and those of earlier tests. Here the loop runs over the answer
    // itself, which it keeps alive, so no variable is needed.
    const auto fila = [](const std::string &reporte, const std::string &etiqueta) {
        for (const Json &f : standin->get("/reportes/ventas-por-" + reporte + "?desde=2000-01-01&hasta=2100-12-31"))
            if (f.at("etiqueta") == etiqueta) return Fila{f.at("cantidad"), f.at("total_vendido"), f.at("costo")};
        return Fila{};
    };
    // Read before the sale, because these labels may already have sales in the shared service.
    const Fila rubroAntes = fila("rubro", rubro), marcaAntes = fila("marca", marca);
    // The rows for lines without a category or brand, where the sale would end up if the
    // conversion lost them.
    const Fila sinRubroAntes = fila("rubro", "Sin rubro"), sinMarcaAntes = fila("marca", "Sin marca");

    const auto remito = call("POST", "/remitos", {{"items", {{{"articulo_id", articulo.at("id")}, {"cantidad", 2}}}}});
    ASSERT_EQ(remito.status, 201) << remito.body.dump();
    const auto venta = call("POST", "/remitos/" + remito.body.at("id").get<std::string>() + "/convertir-venta",
                            {{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", "d-remito-rubro"}});
    ASSERT_EQ(venta.status, 201) << venta.body.dump();
    const VentaModel leida = VentaModel::fromJson(venta.body);
    ASSERT_EQ(leida.items->size(), 1u);
    // The rate is not in the reports, so it is checked on the sale's own line.
    EXPECT_EQ(venta.body.at("items").at(0).at("articulo").at("alicuota_iva"), articulo.at("alicuota_iva"));

    // The first figure goes up by 1 and not by 2 although two units were sold: it does not count
    // units. With a price of 5000 and a cost of 3000 the row grows by 1, 10000 and 6000.
    const Fila esperada{1, 2 * precio, 2 * costo};
    const auto suma = [](Fila a, Fila b) { return Fila{a.cantidad + b.cantidad, a.total + b.total, a.costo + b.costo}; };
    // The row must grow by exactly this sale, cost included; a sale line without its cost would
    // leave the third figure unchanged.
    EXPECT_EQ(fila("rubro", rubro), suma(rubroAntes, esperada));
    EXPECT_EQ(fila("marca", marca), suma(marcaAntes, esperada));
    // Nothing was added to the rows without label, so the sale was not counted there as well.
    EXPECT_EQ(fila("rubro", "Sin rubro"), sinRubroAntes);
    EXPECT_EQ(fila("marca", "Sin marca"), sinMarcaAntes);
}

} // namespace standin_test
