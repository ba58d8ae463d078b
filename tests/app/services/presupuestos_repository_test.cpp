// Quote records and their requests against the fake service.
#include "intencion_de_prueba.h"
#include "app_fixture.h"
#include "sent_requests.h"
#include "json_cases.h"

#include "controllers/presupuestos_controller.h"
#include "core/network/api_error.h"
#include "providers/presupuestos_providers.h"

using test::Answer;

namespace presupuestos_repository_test {

// Checks quotes from the JSON record up to the repository calls that create, change, share and
// convert them. The full sample built here is the base for the model cases and also the usual
// reply of the fake service, so a change to it affects both halves. The model tests cover
// defaults, tolerated damage and refusals, as well as the label and the editable flag derived from
// several fields. The repository tests register replies first, run each call through
// test::runSync, and compare the exact path and body that went out.
Json presupuestoJson() {
    return Json::parse(R"({
        "id": "p1", "numero": 7, "total": 7000, "estado": "vigente", "subtotal": 8000, "descuento": 1000,
        "created_at": "2025-03-01T12:00:00Z", "valido_hasta": "2025-03-31T03:00:00.000000Z", "vencido": false,
        "cliente_id": "c1", "cliente": {"id": "c1", "nombre": "Ana Pérez", "telefono": "351555", "dni_cuit": "30111222",
        "direccion": "San Martín 10"}, "vendedor": {"name": "Beto"}, "motivo_anulacion": null,
        "observaciones": "Entrega en 48 h", "enlace": "https://p.example/abc", "visto_at": "2025-03-02T15:04:00Z",
        "respuesta": null, "respondido_at": null, "respuesta_comentario": null, "venta_id": null, "anulado_at": null,
        "comercio": {"nombre_comercio": "Gimnasio Aconcagua", "cuit": "30712345678", "direccion": "Av. Colón 1",
                     "telefono_contacto": "351444", "email_contacto": "hola@gym.ar", "logo_url": null,
                     "condicion_iva": "responsable_inscripto"},
        "items": [{"articulo_id": "a1", "articulo": {"descripcion": "Proteína"}, "cantidad": 2, "precio_unitario": 4000,
                   "subtotal": 8000}]})");
}

} // namespace presupuestos_repository_test

using namespace presupuestos_repository_test;

TEST(PresupuestoModelTest, ReadsTheQuoteWithItsDefaultsAndRefusals) {
    const PresupuestoModel p = PresupuestoModel::fromJson(presupuestoJson());
    EXPECT_EQ(p.numero, 7);
    EXPECT_EQ(p.validoHasta, QDate(2025, 3, 31));
    EXPECT_EQ(p.createdAt, QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC));
    // Equality above compares only the instant, so the conversion to local time needs its own
    // check.
    EXPECT_EQ(p.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(p.clienteNombre, "Ana Pérez");
    EXPECT_EQ(p.vendedorNombre, "Beto");
    ASSERT_TRUE(p.comercio);
    EXPECT_EQ(p.comercio->telefonoContacto, "351444");
    ASSERT_TRUE(p.items);
    EXPECT_EQ(p.items->at(0), (PresupuestoItemModel{QStringLiteral("a1"), QStringLiteral("Proteína"), 2, 4000, 8000}));
    // The sample is still "vigente", unanswered and not expired, but it has a visto_at, and that
    // turns the label from "Vigente" into "Visto".
    EXPECT_EQ(p.etiquetaEstado(), "Visto");

    // Only id, numero and total are given. Everything else must fall back to a default or stay
    // empty.
    const PresupuestoModel minimo = PresupuestoModel::fromJson(Json::parse(R"({"id": "p", "numero": 1, "total": 0})"));
    EXPECT_EQ(minimo.estado, "vigente");
    EXPECT_EQ(minimo.etiquetaEstado(), "Vigente");
    EXPECT_FALSE(minimo.vencido);
    EXPECT_FALSE(minimo.clienteId);
    EXPECT_FALSE(minimo.items);
    EXPECT_FALSE(minimo.comercio);

    // Dates are lenient here: text that is not a date leaves the field empty, as with "2025-3-1"
    // without its zeros or the impossible "2025-13-45". A wrong JSON type is still refused, such
    // as the number in respondido_at. Whole numbers must be JSON integers, so 7.0 fails for numero
    // although its value is whole.
    test::expectJsonCases<PresupuestoModel>(
        presupuestoJson(),
        {
            {"/valido_hasta", "2025-3-1", [](const PresupuestoModel &m) { EXPECT_FALSE(m.validoHasta); }},
            {"/valido_hasta", "2025-13-45", [](const PresupuestoModel &m) { EXPECT_FALSE(m.validoHasta); }},
            {"/created_at", "ayer", [](const PresupuestoModel &m) { EXPECT_FALSE(m.createdAt); }},
            {"/visto_at", "nunca", [](const PresupuestoModel &m) { EXPECT_FALSE(m.vistoAt); }},
            {"/cliente_id", nullptr, [](const PresupuestoModel &m) { EXPECT_EQ(m.clienteId, "c1"); }},
            {"/cliente", nullptr,
             [](const PresupuestoModel &m) {
                 // The client id has two sources. With the cliente object gone it comes from
                 // cliente_id, and in the case before this one, where cliente_id is null, it comes
                 // from cliente.id. The name exists only in the object, so it is lost.
                 EXPECT_EQ(m.clienteId, "c1");
                 EXPECT_FALSE(m.clienteNombre);
             }},
            {"/comercio", Json::array(), [](const PresupuestoModel &m) { EXPECT_FALSE(m.comercio); }},
            {"/comercio", Json::object(),
             [](const PresupuestoModel &m) {
                 // An empty object still counts as a business with all its fields at their
                 // defaults, whereas the empty array in the case above counts as none.
                 ASSERT_TRUE(m.comercio);
                 EXPECT_EQ(*m.comercio, ComercioPresupuesto{});
             }},
            {"/items/0/articulo", std::nullopt,
             [](const PresupuestoModel &m) { EXPECT_EQ(m.items->at(0).articuloDescripcion, "Artículo"); }},
            {"/items/0/articulo_id", nullptr, [](const PresupuestoModel &m) { EXPECT_FALSE(m.items->at(0).articuloId); }},
            {"/estado", nullptr, [](const PresupuestoModel &m) { EXPECT_EQ(m.estado, "vigente"); }},
            {"/vencido", nullptr, [](const PresupuestoModel &m) { EXPECT_FALSE(m.vencido); }},
            {"/id", 1, {}},
            {"/numero", 7.0, {}},
            {"/total", "7000", {}},
            {"/items", Json::object(), {}},
            {"/items/0/cantidad", 1.5, {}},
            {"/items/0/subtotal", std::nullopt, {}},
            {"/venta_id", 3, {}},
            {"/respondido_at", 20250301, {}},
        },
        PresupuestoModel::fromJson);
}

TEST(PresupuestoModelTest, StateLabelAndEditableFollowTheirOrder) {
    // One row sets the fields that decide the label, followed by the label and the editable flag
    // they must give.
    struct Caso {
        const char *estado;
        Json respuesta;
        bool vencido;
        bool visto;
        const char *etiqueta;
        bool editable;
    };
    // The rows go from the strongest rule to the weakest: a converted or voided state, then the
    // client's answer, then expiry, then having been seen. The third row is accepted, expired and
    // seen at once, and must read "Aceptado". Editing needs a quote that is in force and
    // unanswered; expiry does not block it, as the fifth row shows.
    const std::vector<Caso> casos{
        {"convertido", "aceptado", true, true, "Convertido", false},
        {"anulado", "aceptado", false, false, "Anulado", false},
        {"vigente", "aceptado", true, true, "Aceptado", false},
        {"vigente", "rechazado", false, false, "Rechazado", false},
        {"vigente", nullptr, true, true, "Vencido", true},
        {"vigente", nullptr, false, true, "Visto", true},
        {"vigente", nullptr, false, false, "Vigente", true},
    };
    for (const Caso &c : casos) {
        Json j = {{"id", "p"}, {"numero", 1}, {"total", 0}, {"estado", c.estado}, {"respuesta", c.respuesta},
                  {"vencido", c.vencido}};
        // The key is added only for seen quotes, so in the other rows visto_at is absent and not
        // null.
        if (c.visto) j["visto_at"] = "2025-03-02T15:04:00Z";
        const PresupuestoModel p = PresupuestoModel::fromJson(j);
        EXPECT_EQ(p.etiquetaEstado(), c.etiqueta) << j.dump();
        EXPECT_EQ(p.editable(), c.editable) << j.dump();
    }
}

TEST(PresupuestoModelTest, LinkAnswerNeedsItsThreeTexts) {
    const Json ok = {{"enlace", "https://p.example/abc"}, {"texto", "Hola"}, {"whatsapp", "https://wa.me/?text=x"}};
    // The expected record lists only the link and the WhatsApp address. The texto is demanded from
    // the reply all the same, as the loop below checks by removing each key in turn.
    EXPECT_EQ(EnlacePresupuesto::fromJson(ok), (EnlacePresupuesto{"https://p.example/abc", "https://wa.me/?text=x"}));
    for (const char *falta : {"enlace", "texto", "whatsapp"}) {
        // A fresh copy each time, so exactly one key is missing per round.
        Json sin = ok;
        sin.erase(falta);
        EXPECT_THROW({ [[maybe_unused]] auto e = EnlacePresupuesto::fromJson(sin); }, json_read::TypeError) << falta;
    }
}

class PresupuestosRepositoryTest : public test::AppFixture {
protected:
    std::shared_ptr<PresupuestosRepository> repo() {
        return container().read(presupuestos_providers::presupuestosRepositoryProvider);
    }
};

TEST_F(PresupuestosRepositoryTest, TheQuoteBodyKeepsItsKeysOrderAndRealDiscount) {
    service.on("POST", "/presupuestos", Answer::json(201, presupuestoJson()));
    // The path is registered decoded, with a plain slash inside the id; the escaped form is
    // checked on the target below.
    service.on("PUT", "/presupuestos/p/1", Answer::json(presupuestoJson()));
    struct Caso {
        DatosPresupuesto datos;
        const char *cuerpo;
    };
    // Blank observations are sent as null and others are trimmed. A missing price leaves out
    // precio_unitario, but a price of 0 is sent, so "use the list price" is not confused with
    // "free". A line without an article has a null articulo_id and its own descripcion. The
    // discount is written as a decimal even when whole, 10 becoming 10.0, while the amounts stay
    // integers.
    const std::vector<Caso> casos{
        {{std::nullopt, std::nullopt, {{"a1", 1, std::nullopt, {}}}, QStringLiteral("  \n "), 0},
         R"({"cliente_id":null,"dias_validez":null,"observaciones":null,"descuento_porcentaje":0.0,)"
         R"("items":[{"articulo_id":"a1","cantidad":1}]})"},
        {{QStringLiteral("c1"), 30, {{"a1", 2, 0, {}}, {"a2", 1, 150050, {}}}, QStringLiteral(" Entrega 48 h "), 12.5},
         R"({"cliente_id":"c1","dias_validez":30,"observaciones":"Entrega 48 h","descuento_porcentaje":12.5,)"
         R"("items":[{"articulo_id":"a1","cantidad":2,"precio_unitario":0},)"
         R"({"articulo_id":"a2","cantidad":1,"precio_unitario":150050}]})"},
        {{std::nullopt, 7, {{QString(), 3, 999, QStringLiteral("Flete")}}, QString(), 10},
         R"({"cliente_id":null,"dias_validez":7,"observaciones":null,"descuento_porcentaje":10.0,)"
         R"("items":[{"articulo_id":null,"cantidad":3,"descripcion":"Flete","precio_unitario":999}]})"},
    };
    // Creating and updating must produce the same body from the same data; only the method and the
    // path differ.
    for (const Caso &c : casos) {
        test::runSync(repo()->crear(c.datos));
        EXPECT_EQ(service.last().body, c.cuerpo);
        EXPECT_EQ(service.last().target, "/presupuestos");
        test::runSync(repo()->actualizar(QStringLiteral("p/1"), c.datos));
        EXPECT_EQ(service.last().method, "PUT");
        EXPECT_EQ(service.last().target, "/presupuestos/p%2F1");
        EXPECT_EQ(service.last().body, c.cuerpo);
    }
}

TEST_F(PresupuestosRepositoryTest, EveryOperationHitsItsPathAndReadsItsAnswer) {
    // The device id has to be in the secure store before the conversion below, because the request
    // body must carry it.
    fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    const Json pagina = {{"data", {presupuestoJson()}}, {"current_page", 1}, {"last_page", 3}, {"total", 41}};
    service.on("GET", "/presupuestos", Answer::json(pagina));
    service.on("GET", "/presupuestos/p1", Answer::json(presupuestoJson()));
    service.on("POST", "/presupuestos/p1/anular", Answer::json(presupuestoJson()));
    service.on("POST", "/presupuestos/p1/duplicar", Answer::json(201, presupuestoJson()));
    service.on("POST", "/presupuestos/p1/enlace",
               Answer::json({{"enlace", "https://p.example/abc"}, {"texto", "Hola"}, {"whatsapp", "https://wa.me/x"}}));
    // The reply to a conversion is a sale and not a quote, here with just the few fields that the
    // sale model needs.
    service.on("POST", "/presupuestos/p1/convertir-venta",
               Answer::json(201, {{"id", "v9"}, {"numero", 99}, {"total", 7000}, {"forma_pago", "cuenta_corriente"}, {"tipo_comprobante", "X"}}));

    const auto lista = test::runSync(repo()->listar());
    EXPECT_EQ(lista.lastPage, 3);
    // No page was passed, so the repository asks for page 1 explicitly.
    EXPECT_EQ(service.last().target, "/presupuestos?page=1");
    EXPECT_EQ(test::runSync(repo()->ver(QStringLiteral("p1"))).id, "p1");
    test::runSync(repo()->anular(QStringLiteral("p1"), QStringLiteral("Cliente desistió")));
    EXPECT_EQ(service.last().body, R"({"motivo":"Cliente desistió"})");
    test::runSync(repo()->duplicar(QStringLiteral("p1")));
    // Duplicating sends no body at all, unlike voiding, which carries its reason.
    EXPECT_EQ(service.last().body, "");
    EXPECT_EQ(test::runSync(repo()->enlace(QStringLiteral("p1"))).whatsapp, "https://wa.me/x");
    const VentaModel venta = test::runSync(repo()->convertirAVenta(test::intencion(), QStringLiteral("p1"), QStringLiteral("cuenta_corriente")));
    EXPECT_EQ(venta.id, "v9");
    // The caller chooses only the payment method. The repository adds the receipt type X and the
    // stored device id, and the id, which comes from the intent, is masked as "*" before
    // comparing.
    EXPECT_EQ(test::conIdComodin(service.last().body), R"({"id":"*","tipo_comprobante":"X","forma_pago":"cuenta_corriente","device_id":"dev-1"})");

    // This replaces the complete reply used earlier, so it must come after the successful call.
    // With two of the three texts missing, the call has to throw instead of returning a partial
    // link.
    service.on("POST", "/presupuestos/p1/enlace", Answer::json({{"enlace", "https://p.example/abc"}}));
    EXPECT_THROW(test::runSync(repo()->enlace(QStringLiteral("p1"))), json_read::TypeError);
    service.on("GET", "/presupuestos/p1", Answer::json(404, {{"message", "No existe"}}));
    // A 404 must surface as ApiError and not as a TypeError from trying to read the error body as
    // a quote.
    EXPECT_THROW(test::runSync(repo()->ver(QStringLiteral("p1"))), ApiError);
}
