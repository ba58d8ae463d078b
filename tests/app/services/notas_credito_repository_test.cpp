// Credit-note records and their requests against the fake service.
#include "intencion_de_prueba.h"
#include "app_fixture.h"
#include "sent_requests.h"
#include "json_cases.h"

#include "controllers/notas_credito_controller.h"
#include "core/network/api_error.h"
#include "providers/notas_credito_providers.h"

using test::Answer;
using test::JsonCase;

namespace {

// Covers credit notes at two levels: how a record is read from JSON, and which requests the
// repository sends to create and list them. The one sample note built here serves both, as the
// base that the model cases alter and as the reply of the fake service. Its amounts agree with
// each other, 2 units at 75025 making 150050, so an altered copy differs from a valid note only in
// the place that was changed.
Json notaCreditoJson() {
    return Json::parse(R"({
        "id": "nc1", "numero": 12, "total": 150050, "motivo": "Producto vencido", "subtotal": 150050,
        "created_at": "2025-03-05T12:07:00Z", "venta": {"id": "v1", "numero": 153},
        "cliente": {"nombre": "Ana"}, "vendedor": {"name": "Beto"},
        "items": [{"venta_item_id": "vi1", "articulo": {"descripcion": "Agua 500"}, "cantidad": 2,
                   "precio_unitario": 75025, "subtotal": 150050}]})");
}

} // namespace

TEST(NotaCreditoModelTest, ReadsTheNoteAndRefusesWhatItMustNot) {
    const NotaCreditoModel n = NotaCreditoModel::fromJson(notaCreditoJson());
    EXPECT_EQ(n.id, "nc1");
    EXPECT_EQ(n.numero, 12);
    EXPECT_EQ(n.total, 150050);
    EXPECT_EQ(n.motivo, "Producto vencido");
    // QDateTime equality compares the instant, so a value in UTC would pass here too. The next
    // line separately requires that it was converted to local time.
    EXPECT_EQ(n.createdAt, QDateTime(QDate(2025, 3, 5), QTime(12, 7), Qt::UTC));
    EXPECT_EQ(n.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(n.ventaNumero, 153);
    // An ASSERT, because items is optional and the next line dereferences it.
    ASSERT_TRUE(n.items);
    EXPECT_EQ(n.items->at(0), (NotaCreditoItemModel{"vi1", "Agua 500", 2, 75025}));

    // Each case changes one place of the sample, given as a JSON pointer. A std::nullopt removes
    // the key, while nullptr sets it to null. Cases with a function must still parse and pass its
    // checks; those with {} must be refused. An absent date is fine but an unreadable one such as
    // "ayer" is not, and a subtotal may be missing but not be text, even though the model's total
    // does not depend on it.
    test::expectJsonCases<NotaCreditoModel>(
        notaCreditoJson(),
        {
            {"/venta", std::nullopt, [](const NotaCreditoModel &m) { EXPECT_FALSE(m.ventaNumero); }},
            {"/venta", nullptr, [](const NotaCreditoModel &m) { EXPECT_FALSE(m.ventaNumero); }},
            {"/created_at", std::nullopt, [](const NotaCreditoModel &m) { EXPECT_FALSE(m.createdAt); }},
            {"/items", std::nullopt, [](const NotaCreditoModel &m) { EXPECT_FALSE(m.items); }},
            {"/subtotal", std::nullopt, [](const NotaCreditoModel &m) { EXPECT_EQ(m.total, 150050); }},
            {"/cliente", nullptr, [](const NotaCreditoModel &m) { EXPECT_EQ(m.numero, 12); }},
            {"/numero", std::nullopt, {}},
            {"/total", 1500.5, {}},
            {"/motivo", nullptr, {}},
            {"/created_at", "ayer", {}},
            {"/subtotal", "150050", {}},
            {"/cliente/nombre", 3, {}},
            {"/vendedor/name", false, {}},
            {"/items/0/articulo", std::nullopt, {}},
            {"/items/0/subtotal", std::nullopt, {}},
            {"/items/0/venta_item_id", 7, {}},
        },
        NotaCreditoModel::fromJson);
}

class NotasCreditoRepositoryTest : public test::AppFixture {
protected:
    std::shared_ptr<NotasCreditoRepository> repo() {
        return container().read(notas_credito_providers::notasCreditoRepositoryProvider);
    }
};

TEST_F(NotasCreditoRepositoryTest, RequestsAndTheirAnswers) {
    // Replies are registered under the decoded path, while the target checked below keeps the
    // escaped form, v%2F1.
    service.on("POST", "/ventas/v/1/notas-credito", Answer::json(201, notaCreditoJson()));
    service.on("GET", "/ventas/v/1/notas-credito", Answer::json(Json::array({notaCreditoJson()})));
    service.on("GET", "/notas-credito",
               Answer::json({{"data", {notaCreditoJson()}}, {"current_page", 1}, {"last_page", 2}, {"total", 21}}));

    // The items are passed as vi2, then vi1, and must go out in that order, not sorted by id.
    const NotaCreditoModel creada = test::runSync(repo()->crear(test::intencion(), 
        "v/1", {{"vi2", 1}, {"vi1", 3}}, QStringLiteral("Devolución")));
    EXPECT_EQ(creada.numero, 12);
    auto r = service.last();
    EXPECT_EQ(r.target, "/ventas/v%2F1/notas-credito");
    // The id in the body comes from the intent and is not a fixed text, so conIdComodin puts "*"
    // in its place before the comparison.
    EXPECT_EQ(test::conIdComodin(r.body), R"({"id":"*","motivo":"Devolución","items":[{"venta_item_id":"vi2","cantidad":1},)"
                      R"({"venta_item_id":"vi1","cantidad":3}]})");

    EXPECT_EQ(test::runSync(repo()->porVenta("v/1")).size(), 1u);
    EXPECT_EQ(service.last().target, "/ventas/v%2F1/notas-credito");

    const auto pagina = test::runSync(repo()->listar());
    EXPECT_EQ(pagina.lastPage, 2);
    // Called without arguments, the list still names its page and asks for the first one.
    EXPECT_EQ(service.last().target, "/notas-credito?page=1");
}

TEST_F(NotasCreditoRepositoryTest, AnEnvelopeWhereAListIsDueFailsAndRefusalsPassOn) {
    // The notes of one sale come as a bare array. A paged envelope must throw, even with an empty
    // data list, instead of passing for "no notes".
    service.on("GET", "/ventas/v1/notas-credito",
               Answer::json({{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}));
    EXPECT_THROW(test::runSync(repo()->porVenta("v1")), json_read::TypeError);

    service.on("POST", "/ventas/v1/notas-credito",
               Answer::json(422, {{"message", "Quedan 1 unidades para devolver."}}));
    try {
        test::runSync(repo()->crear(test::intencion(), "v1", {{"vi1", 2}}, QStringLiteral("x")));
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        // The refusal reaches the caller with its status, so the 422 for returning more units than
        // remain can be told from other failures.
        EXPECT_EQ(e.status(), 422);
    }
}
