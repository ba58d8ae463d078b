// MercadoPagoRepository against the fake service: exact requests and strict answers.
#include "providers/mercado_pago_providers.h"

#include "app_fixture.h"
#include "core/json/json_read.h"

using test::Answer;

// Checks the payment repository against a fake service, from connecting an account to charging on
// a terminal and listing the charges. Each test registers replies with service.on, runs the calls
// through test::runSync, and then looks at the logged requests, the values read, or the exception.
// Two kinds of failure are kept apart: json_read::TypeError for a reply of the wrong shape, and
// ApiError for a request that was refused or never answered. Replies for the same path are
// replaced as a test goes on, so each call depends on the registration just before it.
class MercadoPagoRepositoryTest : public test::AppFixture {
protected:
    std::shared_ptr<MercadoPagoRepository> repo() {
        return container().read(mercado_pago_providers::mercadoPagoRepositoryProvider);
    }
};

namespace {

// Builds one row of the charge list. The amount is taken as JSON and not as an integer so that a
// test can also put a fraction such as 10.5 in it. The null venta stands for a charge with no sale
// and must be accepted.
nlohmann::ordered_json cobroDeLista(const char *id, const nlohmann::ordered_json &monto) {
    return {{"id", id}, {"monto", monto}, {"estado", "aprobado"}, {"terminal_id", "T1"}, {"venta", nullptr}};
}

} // namespace

TEST_F(MercadoPagoRepositoryTest, EachOperationSendsItsRequest) {
    service.on("GET", "/tenant/mercadopago/status", Answer::json({{"connected", true}}));
    service.on("POST", "/tenant/mercadopago/connect", Answer::json({{"authorization_url", "https://auth.mp/x?y=1"}}));
    service.on("POST", "/tenant/mercadopago/disconnect", Answer::empty(204));
    service.on("POST", "/tenant/mercadopago/payment-intent", Answer::json(201, {{"payment_intent_id", "pi-9"}}));
    // One pattern answers for both ids queried below, "pi-9" and "pi/9 x".
    service.on("GET", "^/tenant/mercadopago/payment-intent/.*", Answer::json({{"status", "OPEN"}}));
    service.on("DELETE", "^/tenant/mercadopago/payment-intent/.*", Answer::empty(204));
    service.on("POST", "^/tenant/mercadopago/devices/.*/modo-integrado", Answer::empty(204));

    // These eight calls are compared by position with the expected table further down, so a call
    // added, removed or moved here needs the same change there.
    EXPECT_TRUE(test::runSync(repo()->estaConectado()));
    EXPECT_EQ(test::runSync(repo()->obtenerUrlDeConexion()), "https://auth.mp/x?y=1");
    test::runSync(repo()->desconectar());
    // The amount goes out as the same integer that came in: 150050 is neither scaled nor turned
    // into a decimal.
    EXPECT_EQ(test::runSync(repo()->crearCobro("i-1", "PAX_1", 150050)), "pi-9");
    EXPECT_EQ(test::runSync(repo()->consultarEstado("pi-9")), PointPaymentEstado::esperando);
    test::runSync(repo()->cancelarCobro("PAX_1", "pi-9"));
    test::runSync(repo()->api().activarModoIntegrado("PAX A910/1"));
    // The result is ignored on purpose; the call is here for its target, where "pi/9 x" must
    // become pi%2F9%20x.
    test::runSync(repo()->consultarEstado("pi/9 x"));

    struct Expected {
        const char *method, *target, *body;
    };
    // One row per call above, in the same order. Bodies are compared as text, so the key order
    // counts, and an empty string means that no body is sent.
    const Expected expected[] = {
        {"GET", "/tenant/mercadopago/status", ""},
        {"POST", "/tenant/mercadopago/connect", ""},
        {"POST", "/tenant/mercadopago/disconnect", ""},
        {"POST", "/tenant/mercadopago/payment-intent", R"({"id":"i-1","device_id":"PAX_1","monto":150050})"},
        {"GET", "/tenant/mercadopago/payment-intent/pi-9", ""},
        {"DELETE", "/tenant/mercadopago/payment-intent/pi-9", R"({"device_id":"PAX_1"})"},
        {"POST", "/tenant/mercadopago/devices/PAX%20A910%2F1/modo-integrado", ""},
        {"GET", "/tenant/mercadopago/payment-intent/pi%2F9%20x", ""}, // ids in paths are one encoded segment
    };
    const auto log = service.requests();
    // This must be an ASSERT: the loop runs over the log and indexes the table with the same
    // counter, so a ninth request would read past the table's end.
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(expected[i].target);
        EXPECT_EQ(log[i].method, expected[i].method);
        EXPECT_EQ(log[i].target, expected[i].target);
        EXPECT_EQ(log[i].body, expected[i].body);
        // The right side is true when the expected body has at least one character. The header
        // must therefore be present exactly when there is a body, which includes the DELETE that
        // carries the device_id, and be absent from the bodiless POSTs.
        EXPECT_EQ(log[i].hasHeader("content-type"), *expected[i].body != '\0');
    }
}

TEST_F(MercadoPagoRepositoryTest, PaymentStatusReading) {
    // Matching ignores case and accepts longer words: "finished_ok" counts as approved and
    // "canceled_by_user" as failed. Anything that is not recognised, along with an empty, null or
    // missing status, means still waiting, so an unfamiliar state does not end the charge.
    const std::pair<nlohmann::ordered_json, PointPaymentEstado> cases[] = {
        {{{"status", "approved"}}, PointPaymentEstado::aprobado},
        {{{"status", "FINISHED"}}, PointPaymentEstado::aprobado},
        {{{"status", "finished_ok"}}, PointPaymentEstado::aprobado},
        {{{"status", "FINISHED_WITH_ERROR"}}, PointPaymentEstado::aprobado}, // the first test decides
        {{{"status", "CANCELED"}}, PointPaymentEstado::fallido},
        {{{"status", "canceled_by_user"}}, PointPaymentEstado::fallido},
        {{{"status", "REJECTED"}}, PointPaymentEstado::fallido},
        {{{"status", "ERROR"}}, PointPaymentEstado::fallido},
        {{{"status", "OPEN"}}, PointPaymentEstado::esperando},
        {{{"status", "ON_TERMINAL"}}, PointPaymentEstado::esperando},
        {{{"status", "PROCESSING"}}, PointPaymentEstado::esperando},
        {{{"status", ""}}, PointPaymentEstado::esperando},
        {{{"status", nullptr}}, PointPaymentEstado::esperando},
        {nlohmann::ordered_json::object(), PointPaymentEstado::esperando},
    };
    for (const auto &[answer, estado] : cases) {
        SCOPED_TRACE(answer.dump());
        // The reply is registered anew on every pass; the path stays the same and only the answer
        // changes.
        service.on("GET", "/tenant/mercadopago/payment-intent/pi1", Answer::json(answer));
        EXPECT_EQ(test::runSync(repo()->consultarEstado("pi1")), estado);
    }
    // Leniency stops at the type. A null status is read as waiting, but a number, or an array in
    // place of the whole object, must throw.
    for (const auto &bad : {nlohmann::ordered_json{{"status", 1}}, nlohmann::ordered_json::array()}) {
        service.on("GET", "/tenant/mercadopago/payment-intent/pi1", Answer::json(bad));
        EXPECT_THROW(test::runSync(repo()->consultarEstado("pi1")), json_read::TypeError);
    }
}

TEST_F(MercadoPagoRepositoryTest, TerminalLists) {
    // The reply holds two lists: devices feeds listarDispositivos and otros_dispositivos feeds
    // listarDispositivosNoIntegrados. The modes are mixed on purpose, with text, null and no key
    // at all, since a terminal is valid in each of these cases.
    const nlohmann::ordered_json both = {
        {"devices", {{{"id", "B"}, {"operating_mode", "PDV"}}, {{"id", "A"}, {"operating_mode", nullptr}}}},
        {"otros_dispositivos", {{{"id", "C"}, {"operating_mode", "STANDALONE"}}, {{"id", "D"}}}}};
    service.on("GET", "/tenant/mercadopago/devices", Answer::json(both));
    // B stays before A, so the order of the service is kept. The entry with a null mode is listed
    // as well, so the list an entry belongs to comes from the reply's key and not from its mode.
    EXPECT_EQ(test::runSync(repo()->listarDispositivos()), (std::vector<PointDeviceModel>{{"B"}, {"A"}}));
    EXPECT_EQ(test::runSync(repo()->listarDispositivosNoIntegrados()), (std::vector<PointDeviceModel>{{"C"}, {"D"}}));

    // For the second list, absent and null both mean empty. The second reply has no devices key
    // either, so this call must not insist on the list it does not use.
    for (const auto &answer : {nlohmann::ordered_json{{"devices", nlohmann::ordered_json::array()}},
                               nlohmann::ordered_json{{"otros_dispositivos", nullptr}}}) {
        service.on("GET", "/tenant/mercadopago/devices", Answer::json(answer));
        EXPECT_TRUE(test::runSync(repo()->listarDispositivosNoIntegrados()).empty()) << answer.dump();
    }
    // For the main list the rule is strict: devices must be there and be an array. One bad entry
    // is enough to fail the call, whether its id is a number, its mode is a number, or the entry
    // is bare text instead of an object.
    const nlohmann::ordered_json failing[] = {
        {{"otros_dispositivos", nlohmann::ordered_json::array()}}, // no "devices"
        {{"devices", nullptr}},
        {{"devices", {{{"id", 5}}}}},
        {{"devices", {{{"id", "A"}, {"operating_mode", 1}}}}},
        {{"devices", {"A"}}},
    };
    for (const auto &answer : failing) {
        service.on("GET", "/tenant/mercadopago/devices", Answer::json(answer));
        EXPECT_THROW(test::runSync(repo()->listarDispositivos()), json_read::TypeError) << answer.dump();
    }
    // An optional list is still checked once it has entries: the numeric id here must throw, not
    // be skipped.
    service.on("GET", "/tenant/mercadopago/devices",
               Answer::json({{"devices", nlohmann::ordered_json::array()}, {"otros_dispositivos", {{{"id", 1}}}}}));
    EXPECT_THROW(test::runSync(repo()->listarDispositivosNoIntegrados()), json_read::TypeError);
}

TEST_F(MercadoPagoRepositoryTest, ChargePagesAndTheirQueries) {
    // Every query below gets this same page, whatever page it asks for.
    const nlohmann::ordered_json page = {{"data", {cobroDeLista("c1", 100), cobroDeLista("c2", 250)}},
                                         {"current_page", 2},
                                         {"last_page", 3},
                                         {"total", 42}};
    service.on("GET", "/tenant/mercadopago/cobros", Answer::json(page));
    struct Case {
        std::optional<QString> estado;
        qint64 page;
        bool sinVenta;
        const char *query;
    };
    // Covers the optional filters alone, together and absent. The page comes first, then estado,
    // then sin_venta, and a false flag is left out instead of being sent as 0.
    const Case cases[] = {
        {QStringLiteral("aprobado"), 2, false, "page=2&estado=aprobado"},
        {std::nullopt, 1, true, "page=1&sin_venta=1"},
        {std::nullopt, 1, false, "page=1"},
        {QStringLiteral("esperando"), 3, true, "page=3&estado=esperando&sin_venta=1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        const auto result = test::runSync(repo()->listarCobros(c.estado, c.page, c.sinVenta));
        EXPECT_EQ(service.last().query, c.query);
        // An ASSERT, because the next lines read element 1, which does not exist in a shorter
        // list.
        ASSERT_EQ(result.data.size(), 2u);
        EXPECT_EQ(result.data[1].id, "c2");
        EXPECT_EQ(result.data[1].monto, 250);
        // The page number is taken from the reply and not from the argument: the last case asks
        // for page 3 and still gets 2.
        EXPECT_EQ(result.currentPage, 2);
        EXPECT_EQ(result.lastPage, 3);
    }

    // One bad charge fails the whole page.
    for (const auto &bad : {cobroDeLista("c3", 10.5), [] {
                                // The lambda runs on the spot and yields a valid row with
                                // terminal_id removed, while the first bad row has the fractional
                                // amount 10.5. The amount is whole here, so only the missing key
                                // can cause the failure.
                                auto c = cobroDeLista("c3", 10);
                                c.erase("terminal_id");
                                return c;
                            }()}) {
        // Works on a copy, so each round has the two good rows plus exactly one bad one, and the
        // bad rows do not pile up.
        auto withBad = page;
        withBad["data"].push_back(bad);
        service.on("GET", "/tenant/mercadopago/cobros", Answer::json(withBad));
        EXPECT_THROW(test::runSync(repo()->listarCobros(std::nullopt, 1, false)), json_read::TypeError) << bad.dump();
    }
}

TEST_F(MercadoPagoRepositoryTest, MalformedAnswersAndFailedRequests) {
    // The text "true" is refused instead of being converted, and a missing key is refused too. A
    // false boolean is a normal answer, so the caller can tell "not connected" from "could not
    // read the reply".
    service.on("GET", "/tenant/mercadopago/status", Answer::json({{"connected", "true"}}));
    EXPECT_THROW(test::runSync(repo()->estaConectado()), json_read::TypeError);
    service.on("GET", "/tenant/mercadopago/status", Answer::json({{"connected", false}}));
    EXPECT_FALSE(test::runSync(repo()->estaConectado()));
    service.on("GET", "/tenant/mercadopago/status", Answer::json(nlohmann::ordered_json::object()));
    EXPECT_THROW(test::runSync(repo()->estaConectado()), json_read::TypeError);
    service.on("POST", "/tenant/mercadopago/connect", Answer::json({{"authorization_url", nullptr}}));
    EXPECT_THROW(test::runSync(repo()->obtenerUrlDeConexion()), json_read::TypeError);
    // The intent id must be text. A numeric 9 throws even though it could be printed as one, since
    // the id is later used in paths.
    service.on("POST", "/tenant/mercadopago/payment-intent", Answer::json({{"payment_intent_id", 9}}));
    EXPECT_THROW(test::runSync(repo()->crearCobro("i-1", "T", 1)), json_read::TypeError);

    // Three ways for a request to fail: a server error, a refusal with a message, and a connection
    // dropped without any reply. All three have to arrive as ApiError.
    service.on("GET", "/tenant/mercadopago/status", Answer::json(500, {{"message", "caído"}}));
    service.on("POST", "/tenant/mercadopago/payment-intent", Answer::json(422, {{"message", "Terminal ocupada"}}));
    service.on("DELETE", "/tenant/mercadopago/payment-intent/pi1", Answer::dropped());
    try {
        test::runSync(repo()->crearCobro("i-1", "T", 1));
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        // The status must survive in the exception, so that a caller can tell a refusal such as
        // 422 from other errors.
        EXPECT_EQ(e.status(), 422);
    }
    EXPECT_THROW(test::runSync(repo()->estaConectado()), ApiError);
    try {
        test::runSync(repo()->cancelarCobro("T", "pi1"));
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        // A dropped connection has no status to report, and hasResponse() is how a caller tells it
        // from an HTTP error.
        EXPECT_FALSE(e.hasResponse());
    }
}
