// The stand-in service's own rules over HTTP, which the end-to-end runs and anyone trying the
// application rely on: sales move stock and the register once, pulls answer what changed, the
// refusals carry what the application reads, a Point charge is approved after a few reads.
#include "standin_process.h"

#include <gtest/gtest.h>

namespace standin_test {

using Json = nlohmann::json;

class StandinService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        standin = new test::StandinProcess;
        standin->start();
    }
    static void TearDownTestSuite() {
        delete standin;
        standin = nullptr;
    }
    static test::StandinProcess::Answer call(const std::string &method, const std::string &path, const Json &body = nullptr) {
        return standin->call(method, path, body);
    }
    static void abrirCaja(const std::string &device) {
        ASSERT_EQ(call("POST", "/caja/abrir", {{"monto_inicial", 100000}, {"device_id", device}, {"nombre_dispositivo", nullptr}}).status, 201);
    }
    // An article whose price in force is its sale price.
    static Json articuloSinPromocion() {
        const Json lista = standin->get("/articulos");
        for (const Json &a : lista.at("data"))
            if (!a.at("promocion_vigente").get<bool>()) return a;
        throw std::runtime_error("sin artículos");
    }
    static int64_t stockDe(const std::string &id) { return standin->get("/articulos/" + id).at("stock_actual"); }
    static Json resumenDe(const std::string &device) { return standin->get("/caja/actual?device_id=" + device).at("resumen"); }

    static inline test::StandinProcess *standin = nullptr;
};

TEST_F(StandinService, ASaleMovesStockAndTheRegisterOnceAndAVoidUndoesIt) {
    abrirCaja("d-venta");
    const Json articulo = articuloSinPromocion();
    const std::string id = articulo.at("id");
    const int64_t stock = stockDe(id);
    const int64_t precio = articulo.at("precio_vigente");
    const Json pedido{{"id", "venta-e2e-1"}, {"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", "d-venta"},
                      {"items", Json::array({{{"articulo_id", id}, {"cantidad", 2}}})}};

    const auto primera = call("POST", "/ventas", pedido);
    ASSERT_EQ(primera.status, 201) << primera.body.dump();
    EXPECT_EQ(primera.body.at("total"), 2 * precio);
    EXPECT_EQ(primera.body.at("items").at(0).at("articulo").at("descripcion"), articulo.at("descripcion"));
    const auto repetida = call("POST", "/ventas", pedido);
    EXPECT_EQ(repetida.status, 200);
    EXPECT_EQ(repetida.body.at("numero"), primera.body.at("numero"));
    EXPECT_EQ(stockDe(id), stock - 2);
    EXPECT_EQ(resumenDe("d-venta").at("ventas"), 2 * precio);
    EXPECT_EQ(resumenDe("d-venta").at("total_efectivo"), 100000 + 2 * precio);

    const auto anulada = call("POST", "/ventas/venta-e2e-1/anular", {{"motivo", "Prueba"}});
    ASSERT_EQ(anulada.status, 200);
    EXPECT_EQ(anulada.body.at("estado"), "anulada");
    EXPECT_EQ(stockDe(id), stock);
    EXPECT_EQ(resumenDe("d-venta").at("ventas"), 0);
    EXPECT_EQ(call("POST", "/ventas/venta-e2e-1/anular", {{"motivo", "Otra vez"}}).status, 422);
}

TEST_F(StandinService, APullAnswersWhatChangedSinceTheServerTimeItGave) {
    abrirCaja("d-pull");
    const std::string desde = standin->get("/sync/pull").at("server_time");
    const Json nada = standin->get("/sync/pull?since=" + desde).at("changes");
    EXPECT_TRUE(nada.at("ventas").empty());
    EXPECT_TRUE(nada.at("caja_movimientos").empty());

    ASSERT_EQ(call("POST", "/caja/movimiento", {{"id", "mov-pull"}, {"tipo", "retiro"}, {"monto", 500}, {"nota", "x"}, {"device_id", "d-pull"}}).status, 201);
    const Json cambios = standin->get("/sync/pull?since=" + desde).at("changes");
    ASSERT_EQ(cambios.at("caja_movimientos").size(), 1u);
    EXPECT_EQ(cambios.at("caja_movimientos").at(0).at("id"), "mov-pull");
    EXPECT_EQ(cambios.at("caja_movimientos").at(0).at("monto"), -500) << "a withdrawal is stored negative, as the local table";
    EXPECT_TRUE(cambios.at("articulos").empty());
    EXPECT_EQ(call("GET", "/sync/pull?since=ayer").status, 422);
}

TEST_F(StandinService, RefusalsCarryTheStatusAndFieldsTheApplicationReads) {
    const std::string cajero = standin->signIn(standin->cashierEmail(), standin->cashierPassword());
    struct Caso {
        const char *nombre;
        test::StandinProcess::Answer respuesta;
        int status;
        std::vector<std::string> campos;
    };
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
        {"unknown barcode", call("GET", "/articulos/buscar-codigo/0000000000000"), 404, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.respuesta.status, c.status) << c.respuesta.body.dump();
        EXPECT_TRUE(c.respuesta.body.at("message").is_string());
        for (const std::string &campo : c.campos) EXPECT_TRUE(c.respuesta.body.at("errors").contains(campo)) << campo;
    }
}

TEST_F(StandinService, APointChargeIsApprovedOnTheThirdReadAndJoinsItsSale) {
    const Json terminales = standin->get("/tenant/mercadopago/devices");
    const std::string terminal = terminales.at("devices").at(0).at("id");
    const auto intento = call("POST", "/tenant/mercadopago/payment-intent", {{"device_id", terminal}, {"monto", 5000}});
    ASSERT_EQ(intento.status, 201);
    const std::string id = intento.body.at("payment_intent_id");
    std::vector<std::string> estados;
    for (int i = 0; i < 4; ++i) estados.push_back(standin->get("/tenant/mercadopago/payment-intent/" + id).at("status"));
    EXPECT_EQ(estados, (std::vector<std::string>{"OPEN", "ON_TERMINAL", "FINISHED", "FINISHED"}));

    const Json articulo = articuloSinPromocion();
    ASSERT_EQ(call("POST", "/ventas", {{"tipo_comprobante", "X"}, {"forma_pago", "tarjeta"}, {"device_id", "d-point"}, {"mp_order_id", id},
                                       {"items", Json::array({{{"articulo_id", articulo.at("id")}, {"cantidad", 1}}})}})
                  .status,
              201);
    const Json cobros = standin->get("/tenant/mercadopago/cobros");
    for (const Json &c : cobros.at("data"))
        if (c.at("id") == id) {
            EXPECT_EQ(c.at("estado"), "aprobado");
            EXPECT_TRUE(c.at("venta").is_object());
            return;
        }
    ADD_FAILURE() << "the charge is not listed";
}

} // namespace standin_test
