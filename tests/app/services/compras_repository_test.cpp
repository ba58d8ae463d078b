// Purchase records and their requests against the fake service.
#include "intencion_de_prueba.h"
#include "app_fixture.h"
#include "sent_requests.h"
#include "json_cases.h"

#include "core/network/api_error.h"
#include "providers/compras_providers.h"

using test::Answer;

namespace compras_repository_test {

// Checks how purchase records are parsed and which requests the purchases repository sends.
// compraLeidaJson gives one voided purchase, used both as parser input and as the fake service's
// answer, so asserted values such as "c1" and 45000 trace back to it. A repository test registers
// an answer with service.on, runs the call to its end with runSync, then compares the target or
// body found in service.last(). The answer has to be registered before the call, and
// service.last() read before the next one replaces it.
Json compraLeidaJson() {
    return Json::parse(R"({
        "id": "c1", "total": 45000, "subtotal": 45000, "forma_pago": "cuenta_corriente", "estado": "anulada",
        "actualiza_costo": true, "created_at": "2025-03-05T12:07:00Z", "anulada_at": "2025-03-06T09:00:00Z",
        "numero_factura": "0001-00001234", "proveedor": {"id": "p1", "nombre": "Bebidas del Plata"},
        "usuario": {"name": "Ana"}, "motivo_anulacion": "Cargada dos veces",
        "items": [{"articulo": {"descripcion": "Agua 500"}, "cantidad": 3, "precio_unitario": 15000, "subtotal": 45000}]})");
}

// Only the id reaches the request, as articulo_id: the description set here appears in none of the
// expected bodies.
ArticuloModel articulo(const char *id) {
    ArticuloModel a;
    a.id = QString::fromLatin1(id);
    a.descripcion = QStringLiteral("Artículo ") + a.id;
    return a;
}

} // namespace compras_repository_test

using namespace compras_repository_test;

TEST(CompraModelTest, ReadsThePurchaseAndRefusesWhatItMustNot) {
    const CompraModel c = CompraModel::fromJson(compraLeidaJson());
    EXPECT_EQ(c.id, "c1");
    EXPECT_EQ(c.total, 45000);
    EXPECT_EQ(c.formaPago, "cuenta_corriente");
    EXPECT_TRUE(c.estaAnulada());
    EXPECT_EQ(c.createdAt, QDateTime(QDate(2025, 3, 5), QTime(12, 7), Qt::UTC));
    EXPECT_EQ(c.numeroFactura, "0001-00001234");
    EXPECT_EQ(c.proveedorNombre, "Bebidas del Plata");
    EXPECT_EQ(c.usuarioNombre, "Ana");
    EXPECT_EQ(c.motivoAnulacion, "Cargada dos veces");
    ASSERT_TRUE(c.items);
    // The item's fields follow in the order description, quantity, unit price and line subtotal,
    // so 3 at 15000 gives 45000.
    EXPECT_EQ(c.items->at(0), (CompraItemModel{"Agua 500", 3, 15000, 45000}));

    // The fixture keeps its anulada_at in these cases, so a purchase counts as voided by its
    // estado alone, and a date without that state does not void it.
    const auto completada = [](const CompraModel &m) {
        EXPECT_EQ(m.estado, "completada");
        EXPECT_FALSE(m.estaAnulada());
    };
    // Each row changes one place in the fixture: nullopt takes the key away, while nullptr leaves
    // it there as null. Rows with a check must still parse, and rows with {} must be refused. An
    // optional field may therefore be absent or null, but a value of the wrong type is an error
    // even there, as with "si" for actualiza_costo. Amounts must be whole numbers, so both "45000"
    // and 450.5 are refused.
    test::expectJsonCases<CompraModel>(
        compraLeidaJson(),
        {
            {"/estado", std::nullopt, completada},
            {"/estado", nullptr, completada},
            {"/created_at", std::nullopt, [](const CompraModel &m) { EXPECT_FALSE(m.createdAt); }},
            {"/proveedor", nullptr, [](const CompraModel &m) { EXPECT_FALSE(m.proveedorNombre); }},
            {"/usuario", std::nullopt, [](const CompraModel &m) { EXPECT_FALSE(m.usuarioNombre); }},
            {"/items", std::nullopt, [](const CompraModel &m) { EXPECT_FALSE(m.items); }},
            {"/actualiza_costo", nullptr, [](const CompraModel &m) { EXPECT_EQ(m.total, 45000); }},
            {"/total", "45000", {}},
            {"/total", 450.5, {}},
            {"/id", 1, {}},
            {"/forma_pago", std::nullopt, {}},
            {"/items", "x", {}},
            {"/items/0", 3, {}},
            {"/items/0/articulo", std::nullopt, {}},
            {"/items/0/subtotal", std::nullopt, {}},
            {"/actualiza_costo", "si", {}},
            {"/anulada_at", "ayer", {}},
            {"/subtotal", "1", {}},
        },
        CompraModel::fromJson);
}

class ComprasRepositoryTest : public test::AppFixture {
protected:
    // Read through the provider container, so the repository comes wired to the fixture's fake
    // service and secure store.
    std::shared_ptr<ComprasRepository> repo() { return container().read(compras_providers::comprasRepositoryProvider); }
};

TEST_F(ComprasRepositoryTest, TheBodyKeepsItsKeyOrderAndSendsTheInvoiceNumberOnlyWhenThereIsOne) {
    service.on("POST", "/compras", Answer::json(201, compraLeidaJson()));
    // The empty invoice number must leave its key out of the body. The items go in as a2, a1, so
    // sorting them would break the expected text, and the price of 0 must be sent as 0, not
    // dropped.
    NuevaCompra compra{"p1", "tarjeta", false, QString(), {{articulo("a2"), 3, 1250}, {articulo("a1"), 1, 0}}};

    // No device id yet: one is made and kept before the request.
    EXPECT_EQ(test::runSync(repo()->crear(test::intencion(), compra)).id, "c1");
    const QString creado = fakes.secureStore->values.value(QStringLiteral("device_id"));
    ASSERT_FALSE(creado.isEmpty());
    // The intent's id differs from run to run, so conIdComodin puts "*" in its place and the rest
    // can be compared as exact text.
    EXPECT_EQ(test::conIdComodin(service.last().body),
              R"({"id":"*","proveedor_id":"p1","forma_pago":"tarjeta","actualiza_costo":false,"device_id":")" +
                  creado.toStdString() +
                  R"(","items":[{"articulo_id":"a2","cantidad":3,"precio_unitario":1250},)"
                  R"({"articulo_id":"a1","cantidad":1,"precio_unitario":0}]})");

    // With a number present, numero_factura goes between actualiza_costo and device_id. The second
    // body is compared with the same creado, which shows that the stored device id is reused and
    // not made again.
    compra.numeroFactura = QStringLiteral("A-0001");
    compra.actualizaCosto = true;
    test::runSync(repo()->crear(test::intencion(), compra));
    EXPECT_EQ(test::conIdComodin(service.last().body),
              R"({"id":"*","proveedor_id":"p1","forma_pago":"tarjeta","actualiza_costo":true,"numero_factura":"A-0001",)"
              R"("device_id":")" + creado.toStdString() +
                  R"(","items":[{"articulo_id":"a2","cantidad":3,"precio_unitario":1250},)"
                  R"({"articulo_id":"a1","cantidad":1,"precio_unitario":0}]})");
}

TEST_F(ComprasRepositoryTest, ListsTheFirstPageReadsOneAndVoidsWithItsReason) {
    service.on("GET", "/compras", Answer::json({{"data", {compraLeidaJson()}}, {"current_page", 1}, {"last_page", 3}, {"total", 41}}));
    // Routes are registered with the decoded path, while target holds the path as sent, so the id
    // "c/1" is matched here as /compras/c/1 and asserted below as /compras/c%2F1.
    service.on("GET", "/compras/c/1", Answer::json(compraLeidaJson()));
    service.on("POST", "/compras/c/1/anular", Answer::json(compraLeidaJson()));

    // Called without a page, listar asks for page 1 explicitly.
    const auto pagina = test::runSync(repo()->listar());
    EXPECT_EQ(pagina.data.size(), 1u);
    EXPECT_EQ(pagina.lastPage, 3);
    EXPECT_EQ(service.last().target, "/compras?page=1");

    EXPECT_EQ(test::runSync(repo()->ver("c/1")).id, "c1");
    EXPECT_EQ(service.last().target, "/compras/c%2F1");

    EXPECT_TRUE(test::runSync(repo()->anular("c/1", QStringLiteral("Cargada dos veces"))).estaAnulada());
    EXPECT_EQ(service.last().target, "/compras/c%2F1/anular");
    EXPECT_EQ(service.last().body, R"({"motivo":"Cargada dos veces"})");

    // Registering the same method and path again replaces the earlier answer.
    service.on("POST", "/compras/c/1/anular", Answer::json(422, {{"message", "La compra ya está anulada."}}));
    EXPECT_THROW(test::runSync(repo()->anular("c/1", QStringLiteral("x"))), ApiError);
    // A 200 that lacks required fields such as forma_pago fails in the parser with TypeError,
    // unlike the 422 above, which surfaces as ApiError.
    service.on("GET", "/compras/c/1", Answer::json({{"id", "c1"}}));
    EXPECT_THROW(test::runSync(repo()->ver("c/1")), json_read::TypeError);
}
