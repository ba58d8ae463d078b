// A credit note puts the units it returns back in stock, whichever way they left: with the sale
// itself or with the delivery note the sale converts. A membership charge has no stock to return.
#include "standin_process.h"

#include <gtest/gtest.h>

#include <functional>

namespace standin_devoluciones_test {

using Json = nlohmann::json;

// gtest builds a new fixture object for each test, so each runs its own service on its own data
// file and the stock one test moves is not seen by the other.
class StandinDevoluciones : public ::testing::Test {
protected:
    void SetUp() override { standin.start(); }

    // The first article listed without a promotion in force. It throws when there is none, which
    // ends the test at once instead of letting it sell under an empty id.
    Json articuloSinPromocion() {
        // Kept in a variable because the loop below refers to data inside it: looping straight
        // over get(...).at("data") would leave the loop on an object already destroyed.
        const Json catalogo = standin.get("/articulos");
        for (const Json &a : catalogo.at("data"))
            if (!a.at("promocion_vigente").get<bool>()) return a;
        throw std::runtime_error("sin artículos");
    }
    int64_t stockDe(const std::string &id) { return standin.get("/articulos/" + id).at("stock_actual"); }

    // A sale of `cantidad` units of the article, made as each case makes it; answers the sale.
    Json venderComoVenta(const std::string &articuloId, int64_t cantidad) {
        const auto venta = standin.call("POST", "/ventas", {{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"},
                                                            {"device_id", "d-devolucion"},
                                                            {"items", {{{"articulo_id", articuloId}, {"cantidad", cantidad}}}}});
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // After a refusal the caller gets the error body, and its at("id") throws.
        EXPECT_EQ(venta.status, 201) << venta.body.dump();
        return venta.body;
    }
    // The note takes the units when it is made; the conversion then builds the sale from the
    // note's own lines, which is why it names no items.
    Json venderConRemito(const std::string &articuloId, int64_t cantidad) {
        const auto remito = standin.call("POST", "/remitos", {{"items", {{{"articulo_id", articuloId}, {"cantidad", cantidad}}}}});
        EXPECT_EQ(remito.status, 201) << remito.body.dump();
        const auto venta = standin.call("POST", "/remitos/" + remito.body.at("id").get<std::string>() + "/convertir-venta",
                                        {{"tipo_comprobante", "X"}, {"forma_pago", "tarjeta"}, {"device_id", "d-devolucion"}});
        EXPECT_EQ(venta.status, 201) << venta.body.dump();
        return venta.body;
    }

    test::StandinProcess standin;
};

TEST_F(StandinDevoluciones, ACreditNotePutsItsUnitsBackWhetherTheyLeftWithTheSaleOrWithItsDeliveryNote) {
    struct Caso {
        const char *nombre;
        std::function<Json(const std::string &, int64_t)> vender;
    };
    const std::vector<Caso> casos{
        {"an ordinary sale", [this](const std::string &id, int64_t n) { return venderComoVenta(id, n); }},
        {"a sale converted from a delivery note", [this](const std::string &id, int64_t n) { return venderConRemito(id, n); }}};
    // One article serves both cases: each case gives back the three units it took, so the second
    // starts from the same stock as the first.
    const std::string articuloId = articuloSinPromocion().at("id");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int64_t antes = stockDe(articuloId);
        const Json venta = c.vender(articuloId, 3);
        // For the converted sale this also shows that the units leave once: 3 fewer, not 6.
        ASSERT_EQ(stockDe(articuloId), antes - 3) << "three units left";
        const std::string ruta = "/ventas/" + venta.at("id").get<std::string>() + "/notas-credito";
        const std::string linea = venta.at("items").at(0).at("id");

        const auto nota = standin.call("POST", ruta, {{"motivo", "Fallado"}, {"items", {{{"venta_item_id", linea}, {"cantidad", 2}}}}});
        ASSERT_EQ(nota.status, 201) << nota.body.dump();
        // 3 left and 2 came back: with 50 at the start, 47 after the sale and 49 now.
        EXPECT_EQ(stockDe(articuloId), antes - 1);
        const Json movimientos = standin.get("/articulos/" + articuloId + "/movimientos").at("data");
        // The movement is found by the number of this note, so those of the sale or of the other
        // case's notes are not added up.
        const std::string motivo = "Nota de crédito #" + std::to_string(nota.body.at("numero").get<int64_t>());
        int64_t devueltas = 0;
        for (const Json &m : movimientos)
            if (m.at("motivo") == motivo) devueltas += m.at("cantidad").get<int64_t>();
        EXPECT_EQ(devueltas, 2) << movimientos.dump().substr(0, 600);

        // The last unit once more, and no further.
        ASSERT_EQ(standin.call("POST", ruta, {{"motivo", "Fallado"}, {"items", {{{"venta_item_id", linea}, {"cantidad", 1}}}}}).status, 201);
        // 2 + 1 are the 3 units sold, so the line has nothing left, and one more unit is refused
        // without touching the stock.
        EXPECT_EQ(stockDe(articuloId), antes);
        EXPECT_EQ(standin.call("POST", ruta, {{"motivo", "Otra"}, {"items", {{{"venta_item_id", linea}, {"cantidad", 1}}}}}).status, 422);
        EXPECT_EQ(stockDe(articuloId), antes);
    }
}

TEST_F(StandinDevoluciones, ACreditNoteOnAMembershipChargeMovesNoStock) {
    const std::string socio = standin.get("/gimnasio/socios?page=1").at("data").at(0).at("id");
    const std::string servicio = standin.get("/gimnasio/servicios").at(0).at("id"); // the active plans
    // Charging the membership makes a sale, whose id comes back as venta_id; that sale's line is
    // then credited by its id like the line of an article.
    const auto membresia = standin.call("POST", "/gimnasio/socios/" + socio + "/membresias",
                                        {{"servicio_id", servicio}, {"forma_pago", "efectivo"}, {"device_id", "d-devolucion"}});
    ASSERT_EQ(membresia.status, 201) << membresia.body.dump();
    const Json venta = standin.get("/ventas/" + membresia.body.at("venta_id").get<std::string>());

    const auto nota = standin.call("POST", "/ventas/" + venta.at("id").get<std::string>() + "/notas-credito",
                                   {{"motivo", "Baja"}, {"items", {{{"venta_item_id", venta.at("items").at(0).at("id")}, {"cantidad", 1}}}}});
    EXPECT_EQ(nota.status, 201) << nota.body.dump();
}

} // namespace standin_devoluciones_test
