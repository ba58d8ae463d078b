// Delivery-note records and their requests against the fake service.
#include "intencion_de_prueba.h"
#include "app_fixture.h"
#include "sent_requests.h"
#include "json_cases.h"

#include "core/network/api_error.h"
#include "providers/remitos_providers.h"

using test::Answer;

namespace remitos_repository_test {

// The amounts agree with each other: 2 units at 150000 give the line and note subtotal of 300000,
// and with a discount of 0 the total is the same. The customer's name is under nombre but the
// seller's is under name.
Json remitoLeidoJson() {
    return Json::parse(R"({
        "id": "r1", "numero": 7, "total": 300000, "subtotal": 300000, "descuento": 0, "estado": "anulado",
        "venta_id": null, "created_at": "2025-03-05T12:07:00Z", "anulado_at": "2025-03-06T09:00:00Z",
        "cliente": {"nombre": "Ana Gómez"}, "vendedor": {"name": "Beto"}, "motivo_anulacion": "No lo retiró",
        "items": [{"articulo": {"descripcion": "Barra"}, "cantidad": 2, "precio_unitario": 150000, "subtotal": 300000}]})");
}

// The sale's id v9 differs from the note's r1, so the conversion test can tell that the answer was
// read as the new sale.
Json ventaDeRemito() {
    return Json::parse(R"({"id": "v9", "numero": 40, "total": 300000, "forma_pago": "tarjeta", "estado": "completada",
                           "tipo_comprobante": "X", "created_at": "2025-03-07T10:00:00Z"})");
}

} // namespace remitos_repository_test

using namespace remitos_repository_test;

TEST(RemitoModelTest, ReadsTheNoteItsStatesAndRefusesWhatItMustNot) {
    const RemitoModel r = RemitoModel::fromJson(remitoLeidoJson());
    EXPECT_EQ(r.numero, 7);
    EXPECT_EQ(r.estado, "anulado");
    EXPECT_FALSE(r.estaVigente());
    EXPECT_EQ(r.clienteNombre, "Ana Gómez");
    EXPECT_EQ(r.vendedorNombre, "Beto");
    EXPECT_EQ(r.motivoAnulacion, "No lo retiró");
    // The description is nested under articulo in the JSON and becomes a plain field of the item.
    EXPECT_EQ(r.items->at(0), (RemitoItemModel{"Barra", 2, 150000, 300000}));
    // A missing or null estado counts as vigente. venta_id may be null or text, but a number is
    // refused. Amounts must be whole numbers, anulado_at must be a real date, and one item without
    // its articulo makes the whole note fail.
    test::expectJsonCases<RemitoModel>(
        remitoLeidoJson(),
        {
            {"/estado", std::nullopt, [](const RemitoModel &m) { EXPECT_TRUE(m.estaVigente()); }},
            {"/estado", nullptr, [](const RemitoModel &m) { EXPECT_EQ(m.estado, "vigente"); }},
            {"/cliente", nullptr, [](const RemitoModel &m) { EXPECT_FALSE(m.clienteNombre); }},
            {"/items", nullptr, [](const RemitoModel &m) { EXPECT_FALSE(m.items); }},
            {"/venta_id", "v1", [](const RemitoModel &m) { EXPECT_EQ(m.numero, 7); }},
            {"/numero", std::nullopt, {}},
            {"/numero", "7", {}},
            {"/total", 3000.5, {}},
            {"/descuento", "0", {}},
            {"/venta_id", 3, {}},
            {"/anulado_at", "ayer", {}},
            {"/items/0/articulo", std::nullopt, {}},
        },
        RemitoModel::fromJson);

    struct Estado {
        const char *clave, *etiqueta;
        QColor fila, chip;
    };
    // The last row is a state the app does not know. Its label is the key itself, its row takes
    // the colour of vigente and its chip the colour of anulado, so the two colour functions have
    // different fallbacks and cannot be merged.
    for (const Estado &e : {Estado{"vigente", "Vigente", QColor(0x3D9E7A), QColor(0x3D9E7A)},
                            Estado{"convertido", "Convertido", QColor(0x1E9E6F), QColor(0x1E9E6F)},
                            Estado{"anulado", "Anulado", QColor(0xE0505F), QColor(0xE0505F)},
                            Estado{"pausado", "pausado", QColor(0x3D9E7A), QColor(0xE0505F)}}) {
        EXPECT_EQ(remito_estado::etiqueta(e.clave), e.etiqueta);
        EXPECT_EQ(remito_estado::colorDeFila(e.clave), e.fila) << e.clave;
        EXPECT_EQ(remito_estado::colorDeChip(e.clave), e.chip) << e.clave;
    }
}

class RemitosRepositoryTest : public test::AppFixture {
protected:
    std::shared_ptr<RemitosRepository> repo() { return container().read(remitos_providers::remitosRepositoryProvider); }
};

// Follows a note through creation, listing, cancelling and conversion, checking the last request
// after each call. The id r/1 must reach the path as r%2F1.
TEST_F(RemitosRepositoryTest, SendsTheCustomerOnlyWhenThereIsOneAndConvertsWithTheDeviceId) {
    service.on("POST", "/remitos", Answer::json(201, remitoLeidoJson()));
    service.on("GET", "/remitos", Answer::json({{"data", {remitoLeidoJson()}}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}));
    service.on("POST", "/remitos/r/1/anular", Answer::json(remitoLeidoJson()));
    service.on("POST", "/remitos/r/1/convertir-venta", Answer::json(201, ventaDeRemito()));

    // With no customer the cliente_id key is left out altogether, not sent as null. The items go
    // out in the order given, a2 before a1, without sorting.
    test::runSync(repo()->crear(test::intencion(), std::nullopt, {{"a2", 1}, {"a1", 3}}));
    EXPECT_EQ(test::conIdComodin(service.last().body), R"({"id":"*","items":[{"articulo_id":"a2","cantidad":1},{"articulo_id":"a1","cantidad":3}]})");
    test::runSync(repo()->crear(test::intencion(), QStringLiteral("c1"), {{"a1", 2}}));
    EXPECT_EQ(test::conIdComodin(service.last().body), R"({"id":"*","cliente_id":"c1","items":[{"articulo_id":"a1","cantidad":2}]})");

    EXPECT_EQ(test::runSync(repo()->listar()).data.size(), 1u);
    // The first page is asked for by number even when the caller names none.
    EXPECT_EQ(service.last().target, "/remitos?page=1");

    test::runSync(repo()->anular("r/1", QStringLiteral("No lo retiró")));
    EXPECT_EQ(service.last().target, "/remitos/r%2F1/anular");
    // Compared without the wildcard, because cancelling sends the reason alone and no generated
    // id.
    EXPECT_EQ(service.last().body, R"({"motivo":"No lo retiró"})");

    // Needed only from here on: creating and cancelling send no device id, but the conversion
    // does.
    fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    EXPECT_EQ(test::runSync(repo()->convertirAVenta(test::intencion(), "r/1", QStringLiteral("tarjeta"))).id, "v9");
    EXPECT_EQ(service.last().target, "/remitos/r%2F1/convertir-venta");
    // The caller gives only the payment method; the repository adds the receipt type X and the
    // device id.
    EXPECT_EQ(test::conIdComodin(service.last().body), R"({"id":"*","tipo_comprobante":"X","forma_pago":"tarjeta","device_id":"dev-1"})");

    // Replaces the 201 answer of the same route. A note that can no longer be converted must reach
    // the caller as an ApiError, not as a sale.
    service.on("POST", "/remitos/r/1/convertir-venta", Answer::json(409, {{"message", "El remito ya no está vigente."}}));
    EXPECT_THROW(test::runSync(repo()->convertirAVenta(test::intencion(), "r/1", QStringLiteral("efectivo"))), ApiError);
}
