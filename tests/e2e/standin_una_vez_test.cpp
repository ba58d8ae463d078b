// The stand-in records a write that moves money or stock once per client id: the same request
// again answers what the first answered and changes nothing; a new id records again.
#include "standin_process.h"

#include <gtest/gtest.h>

#include <functional>

namespace standin_una_vez_test {

using Json = nlohmann::json;

// The whole suite shares one service process and one open till, so whatever a case writes is still
// there for the next. That is why checks compare snapshots taken around a write instead of fixed
// totals.
class StandinUnaVez : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        standin = new test::StandinProcess;
        standin->start();
        // The till must be open for kDevice before any case runs, because resumenDeCaja() asks for
        // the current till of that same device.
        const auto caja = standin->call("POST", "/caja/abrir", {{"monto_inicial", 0}, {"device_id", kDevice}, {"nombre_dispositivo", nullptr}});
        ASSERT_EQ(caja.status, 201) << caja.body.dump();
    }
    static void TearDownTestSuite() {
        delete standin;
        standin = nullptr;
    }
    static Json get(const std::string &path) { return standin->get(path); }
    // EXPECT is used because ASSERT macros only compile in functions returning void. On a failed
    // write the body is still returned, and a caller's at("id") then throws if the key is missing.
    static Json crear(const std::string &path, const Json &body) {
        const auto r = standin->call("POST", path, body);
        EXPECT_EQ(r.status, 201) << path << " " << r.body.dump();
        return r.body;
    }
    static Json articulo(size_t i) { return get("/articulos").at("data").at(i); }
    static Json stock(const std::string &articuloId) { return get("/articulos/" + articuloId).at("stock_actual"); }
    static Json resumenDeCaja() { return get("/caja/actual?device_id=" + std::string(kDevice)).at("resumen"); }
    static Json cantidadDeVentas() { return get("/ventas").at("total"); }

    static constexpr const char *kDevice = "d-una-vez";
    // Set only between SetUpTestSuite and TearDownTestSuite; the static helpers above dereference
    // it without a check.
    static inline test::StandinProcess *standin = nullptr;
};

// A write: where it goes, its body (without id) and what it changes on the service.
struct Caso {
    std::string nombre;
    // May itself write to the service, as when it creates the sale to be credited, so it runs once
    // per case and before the first medir().
    std::function<std::pair<std::string, Json>()> preparar;
    // Returns a snapshot compared as a whole: one differing value is enough to count as a change,
    // while equality needs them all to match.
    std::function<Json()> medir;
    // False for the two conversions, where a second write would aim at a source document already
    // converted.
    bool otraVezConOtroId = true; // a second write with a new id changes things again
};

} // namespace standin_una_vez_test

using namespace standin_una_vez_test;

TEST_F(StandinUnaVez, EachWriteIsRecordedOncePerClientId) {
    const std::string cliente = get("/clientes").at("data").at(0).at("id");
    const std::string proveedor = get("/proveedores").at("data").at(0).at("id");
    // The demo data needs at least four articles, counting index 3 used below; at() throws
    // otherwise.
    const std::string a0 = articulo(0).at("id"), a1 = articulo(1).at("id"), a2 = articulo(2).at("id");
    const std::string marca = articulo(3).value("marca", "");
    ASSERT_FALSE(marca.empty()) << "the demo's articles have a brand";
    const std::string conMarca = articulo(3).at("id");
    const auto cuentaCliente = "/clientes/" + cliente + "/cuenta-corriente";
    const auto cuentaProveedor = "/proveedores/" + proveedor + "/cuenta-corriente";

    // The lambdas capture the ids above by reference and run only in the loop below, while those
    // locals are still alive.
    const std::vector<Caso> casos{
        {"pago de cliente",
         [&] { return std::pair{"/clientes/" + cliente + "/pagos", Json{{"monto", 1000}, {"forma_pago", "efectivo"}, {"nota", nullptr}, {"device_id", kDevice}}}; },
         [&] { return Json{get(cuentaCliente).at("saldo"), resumenDeCaja()}; }},
        {"pago a proveedor",
         [&] { return std::pair{"/proveedores/" + proveedor + "/pagos", Json{{"monto", 1000}, {"forma_pago", "efectivo"}, {"nota", "x"}, {"device_id", kDevice}}}; },
         [&] { return Json{get(cuentaProveedor).at("saldo"), resumenDeCaja()}; }},
        {"compra",
         [&] {
             return std::pair{std::string("/compras"),
                              Json{{"proveedor_id", proveedor}, {"forma_pago", "cuenta_corriente"}, {"actualiza_costo", false},
                                   {"device_id", kDevice}, {"items", {{{"articulo_id", a0}, {"cantidad", 4}, {"precio_unitario", 100}}}}}};
         },
         [&] { return Json{stock(a0), get(cuentaProveedor).at("saldo")}; }},
        {"remito",
         [&] { return std::pair{std::string("/remitos"), Json{{"items", {{{"articulo_id", a1}, {"cantidad", 2}}}}}}; },
         [&] { return Json{stock(a1)}; }},
        {"nota de crédito",
         [&] {
             // The sale is made here so that its own effect on stock is already in the first
             // snapshot. Selling 4 leaves room for two credit notes of 1 each: the original and
             // the one sent under a new id.
             const Json venta = crear("/ventas", {{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", kDevice},
                                                  {"items", {{{"articulo_id", a2}, {"cantidad", 4}}}}});
             return std::pair{"/ventas/" + venta.at("id").get<std::string>() + "/notas-credito",
                              Json{{"motivo", "Roto"}, {"items", {{{"venta_item_id", venta.at("items").at(0).at("id")}, {"cantidad", 1}}}}}};
         },
         [&] { return Json{stock(a2), get("/notas-credito").at("total")}; }},
        {"ajuste de stock",
         [&] { return std::pair{"/articulos/" + a0 + "/ajustar-stock", Json{{"cantidad", -3}, {"nota", "Rotura"}}}; },
         [&] { return Json{stock(a0), get("/articulos/" + a0 + "/movimientos").at("data").size()}; }},
        {"precios masivos",
         [&] {
             // conMarca carries the brand sent here, so its price shows whether the update was
             // applied.
             return std::pair{std::string("/articulos/actualizar-precios-masivo"),
                              Json{{"marca", marca}, {"rubro", nullptr}, {"campo", "precio_venta"}, {"tipo", "porcentaje"}, {"valor", 10}}};
         },
         [&] { return Json{get("/articulos/" + conMarca).at("precio_venta")}; }},
        {"presupuesto a venta",
         [&] {
             const Json p = crear("/presupuestos", {{"cliente_id", cliente}, {"dias_validez", 30}, {"observaciones", nullptr},
                                                    {"descuento_porcentaje", 0.0}, {"items", {{{"articulo_id", a1}, {"cantidad", 1}}}}});
             return std::pair{"/presupuestos/" + p.at("id").get<std::string>() + "/convertir-venta",
                              Json{{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", kDevice}}};
         },
         [&] { return Json{cantidadDeVentas(), stock(a1), resumenDeCaja()}; }, false},
        {"remito a venta",
         [&] {
             const Json r = crear("/remitos", {{"items", {{{"articulo_id", a1}, {"cantidad", 1}}}}});
             return std::pair{"/remitos/" + r.at("id").get<std::string>() + "/convertir-venta",
                              Json{{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", kDevice}}};
         },
         [&] { return Json{cantidadDeVentas(), stock(a1), resumenDeCaja()}; }, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Runs before the first snapshot; otherwise the documents it creates would be mistaken for
        // effects of the write under test.
        auto [ruta, cuerpo] = c.preparar();
        // The id ends in the case's index added to a twelve-digit base: the first case gets
        // 100000000000, the third 100000000002. Each case therefore has its own id.
        Json conId = {{"id", "6f1c2a4e-0b7d-4c3e-9a51-" + std::to_string(100000000000 + (&c - casos.data()))}};
        // update() overwrites equal keys, so a body that brought its own "id" would replace this
        // one.
        conId.update(cuerpo);
        const Json antes = c.medir();
        const auto primera = standin->call("POST", ruta, conId);
        ASSERT_GE(primera.status, 200) << primera.body.dump();
        ASSERT_LT(primera.status, 300) << primera.body.dump();
        const Json despues = c.medir();
        // Without this check, a write that did nothing would also pass the "no second effect"
        // comparison below.
        EXPECT_NE(despues, antes) << "the write did something";

        const auto repetida = standin->call("POST", ruta, conId);
        EXPECT_EQ(repetida.status, primera.status);
        EXPECT_EQ(repetida.body, primera.body) << "the record made under that id";
        EXPECT_EQ(c.medir(), despues) << "no second effect";

        if (!c.otraVezConOtroId) continue;
        // The body stays the same and only the id changes, so a further change can't come from
        // different data.
        conId["id"] = "otra-" + conId["id"].get<std::string>();
        EXPECT_LT(standin->call("POST", ruta, conId).status, 300);
        // Comparing with despues is valid because the repeat was just shown to leave that snapshot
        // unchanged.
        EXPECT_NE(c.medir(), despues) << "a new id is a new write";
    }
    // An id is not taken for another route.
    const auto otraRuta = standin->call("POST", "/remitos", {{"id", "6f1c2a4e-0b7d-4c3e-9a51-100000000000"}, {"items", {{{"articulo_id", a1}, {"cantidad", 1}}}}});
    // This id was spent by the first case, the customer payment, so the check depends on the loop
    // having run first. Sent to /remitos, it must be refused with 422 rather than answered with
    // the payment's record.
    EXPECT_EQ(otraRuta.status, 422) << otraRuta.body.dump();
}
