// Quotes on the stand-in, read with the application's own readers: created with a special price
// and a discount, linked, answered, edited with a line without article, and turned into a sale
// that keeps the quote's total and moves the stock of its article lines.
#include "standin_process.h"

#include "core/network/paginated_response.h"
#include "models/presupuesto_model.h"
#include "models/venta_model.h"

#include <gtest/gtest.h>

namespace presupuestos_standin_test {

using Json = nlohmann::json;

class PresupuestosEnStandin : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        standin = new test::StandinProcess;
        standin->start();
    }
    static void TearDownTestSuite() {
        delete standin;
        standin = nullptr;
    }
    // The default body is a JSON null, used by the requests that carry no fields, such as the link
    // and the duplicate.
    static test::StandinProcess::Answer call(const std::string &method, const std::string &path, const Json &body = nullptr) {
        return standin->call(method, path, body);
    }
    // Null except between the suite's set-up and tear-down; inline lets it be defined inside the
    // class.
    static inline test::StandinProcess *standin = nullptr;
};

TEST_F(PresupuestosEnStandin, AQuoteGoesFromOfferToSale) {
    std::vector<Json> articulos;
    const Json catalogo = standin->get("/articulos");
    // Articles with a running promotion are passed over, and the first two others are kept in
    // catalogue order.
    for (const Json &a : catalogo.at("data"))
        if (!a.at("promocion_vigente").get<bool>() && articulos.size() < 2) articulos.push_back(a);
    ASSERT_EQ(articulos.size(), 2u);
    const std::string a1 = articulos[0].at("id"), a2 = articulos[1].at("id");
    const int64_t precio1 = articulos[0].at("precio_vigente");
    // Read before anything is created, as the baseline for the stock check after the sale.
    const int64_t stock2 = standin->get("/articulos/" + a2).at("stock_actual");
    const std::string clienteId = standin->get("/clientes").at("data").at(0).at("id");

    // The first line carries no price and gets the article's current one; the second brings its
    // own, 12345, which the service must keep.
    const auto creado = call("POST", "/presupuestos",
                             {{"cliente_id", clienteId}, {"dias_validez", 30}, {"observaciones", "Entrega en 48 h"},
                              {"descuento_porcentaje", 10.0},
                              {"items", Json::array({{{"articulo_id", a1}, {"cantidad", 2}},
                                                     {{"articulo_id", a2}, {"cantidad", 1}, {"precio_unitario", 12345}}})}});
    ASSERT_EQ(creado.status, 201) << creado.body.dump();
    const PresupuestoModel p = PresupuestoModel::fromJson(creado.body);
    // With a current price of 1000 the subtotal is 2 * 1000 + 12345 = 14345.
    EXPECT_EQ(p.subtotal, 2 * precio1 + 12345);
    // The discount is taken as the service returned it, so this checks that the three amounts
    // agree and leaves the rounding of the 10 % open.
    EXPECT_EQ(p.total, *p.subtotal - *p.descuento);
    // The stand-in counts days in Argentina (UTC-3).
    EXPECT_EQ(p.createdAt->toOffsetFromUtc(-3 * 3600).date().daysTo(*p.validoHasta), 30);
    // An assertion that stops the test, because the next line dereferences it.
    ASSERT_TRUE(p.comercio);
    EXPECT_FALSE(p.comercio->nombreComercio.isEmpty());
    EXPECT_EQ(p.etiquetaEstado(), "Vigente");
    const std::string id = p.id.toStdString();

    const auto enlace = EnlacePresupuesto::fromJson(call("POST", "/presupuestos/" + id + "/enlace").body);
    EXPECT_TRUE(enlace.whatsapp.startsWith("https://wa.me/"));
    // The quote is read again to prove that the link was stored with it and not just returned
    // once.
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
    const PresupuestoModel e = PresupuestoModel::fromJson(editado.body);
    // Stops here on a different count, since the next checks index the third line.
    ASSERT_EQ(e.items->size(), 3u);
    // The line was sent with the text "Flete", but this field reads "Artículo" when there is no
    // article id, so the text sent can't be recovered from it.
    EXPECT_EQ(e.items->at(2).articuloDescripcion, "Artículo");
    EXPECT_FALSE(e.items->at(2).articuloId);

    ASSERT_EQ(call("POST", "/__demo/presupuestos/" + id + "/respuesta", {{"respuesta", "aceptado"}, {"comentario", "Dale"}}).status, 200);
    const PresupuestoModel aceptado = PresupuestoModel::fromJson(standin->get("/presupuestos/" + id));
    EXPECT_EQ(aceptado.etiquetaEstado(), "Aceptado");
    // Answering also marks the quote as seen, although nothing in this test opened its link.
    EXPECT_TRUE(aceptado.respondidoAt && aceptado.vistoAt);
    EXPECT_EQ(call("PUT", "/presupuestos/" + id, {{"items", Json::array()}}).status, 422);

    const auto convertida = call("POST", "/presupuestos/" + id + "/convertir-venta",
                                 {{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", "d-presupuesto"}});
    ASSERT_EQ(convertida.status, 201) << convertida.body.dump();
    const VentaModel venta = VentaModel::fromJson(convertida.body);
    // Compared with the edited quote and not with the first one, since the edit added a line of
    // 5000.
    EXPECT_EQ(venta.total, e.total);
    EXPECT_EQ(venta.items->size(), 3u);
    // One unit of the second article was quoted, so its stock drops by exactly one; the quote
    // itself and its edit must not have moved it.
    EXPECT_EQ(standin->get("/articulos/" + a2).at("stock_actual").get<int64_t>(), stock2 - 1);
    EXPECT_EQ(PresupuestoModel::fromJson(standin->get("/presupuestos/" + id)).etiquetaEstado(), "Convertido");
    // A converted quote can no longer be annulled, yet the next request shows it can still be
    // duplicated.
    EXPECT_EQ(call("POST", "/presupuestos/" + id + "/anular", {{"motivo", "x"}}).status, 422);

    const auto duplicado = call("POST", "/presupuestos/" + id + "/duplicar");
    ASSERT_EQ(duplicado.status, 201);
    const PresupuestoModel d = PresupuestoModel::fromJson(duplicado.body);
    // The special price of 12345 is not carried over: the copy takes the article's current price.
    EXPECT_EQ(d.items->at(1).precioUnitario, articulos[1].at("precio_vigente").get<int64_t>()) << "today's price";
    EXPECT_EQ(d.etiquetaEstado(), "Vigente");
    const auto lista = PaginatedResponse<PresupuestoModel>::fromJson(standin->get("/presupuestos?page=1"), PresupuestoModel::fromJson);
    // The list puts the newest quote first, so the copy comes before its source.
    EXPECT_EQ(lista.data.front().id, d.id);
}

} // namespace presupuestos_standin_test
