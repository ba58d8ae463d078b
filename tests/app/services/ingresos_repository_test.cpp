// The check-in requests against the fake service: exact paths, queries, bodies and headers
// (the kiosk's carry its token and never the user's), and strict answers.
#include "providers/ingresos_providers.h"
#include "providers/vencimientos_providers.h"

#include "app_fixture.h"
#include "core/json/json_read.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "providers/auth_providers.h"

using test::Answer;
using OJ = nlohmann::ordered_json;

// Drives the check-in and expiry repositories against a fake service and compares the requests
// they send, and the values they read back, with fixed expectations. Each test registers replies
// with service.on, waits for one call at a time through test::runSync, then inspects
// service.last(). Registering the same method and path again swaps the reply for later calls, so
// the order of registrations and calls inside a test matters. The shared API client holds a user
// token throughout, which is what lets the kiosk test show that it is left out.
class IngresosRepositoryTest : public test::AppFixture {
protected:
    // The base set-up comes first, since the container is read right after it. Without a user
    // token on the client, the kiosk test's check for an absent authorization header would pass
    // for the wrong reason.
    void SetUp() override {
        AppFixture::SetUp();
        container().read(auth_providers::apiClientProvider)->setToken(QStringLiteral("tok-user"));
    }
    std::shared_ptr<IngresosRepository> repo() { return container().read(ingresos_providers::ingresosRepositoryProvider); }
    std::shared_ptr<VencimientosRepository> vencimientos() {
        return container().read(vencimientos_providers::vencimientosRepositoryProvider);
    }
};

TEST_F(IngresosRepositoryTest, DayListAndMemberEntries) {
    service.on("GET", "/gimnasio/ingresos", Answer::json({{"data", OJ::array()}}));
    // With no date the query must have no fecha key at all, not an empty one.
    test::runSync(repo()->ingresos(std::nullopt, QStringLiteral("todos")));
    EXPECT_EQ(service.last().query, "filtro=todos") << "today sends only the filter";
    test::runSync(repo()->ingresos(QStringLiteral("2026-12-01"), QStringLiteral("rechazados")));
    EXPECT_EQ(service.last().query, "filtro=rechazados&fecha=2026-12-01");
    EXPECT_EQ(service.last().header("authorization"), "Bearer tok-user");

    // The reply says page 2 of 3, with one row that has only an id and the approval flag, so the
    // other fields of an entry must be optional.
    service.on("GET", "^/gimnasio/socios/.*/ingresos",
               Answer::json({{"data", {{{"id", "i1"}, {"aprobado", true}}}}, {"current_page", 2}, {"last_page", 3}, {"total", 41}}));
    const auto pagina = test::runSync(repo()->ingresosDeSocio(QStringLiteral("s 1"), 2));
    EXPECT_EQ(pagina.currentPage, 2);
    EXPECT_EQ(pagina.data.size(), 1u);
    // The target is the raw request line, so it shows the escaping: the space in "s 1" must go out
    // as %20, followed by the page number.
    EXPECT_EQ(service.last().target, "/gimnasio/socios/s%201/ingresos?page=2");
}

TEST_F(IngresosRepositoryTest, LetThroughSendsTheNoteOnlyWhenGiven) {
    // The reply body is deliberately not JSON: the call has to succeed on the 201 alone, without
    // parsing what comes back.
    service.on("POST", "^/gimnasio/socios/.*/dejar-pasar", Answer::text(201, "not json"));
    test::runSync(repo()->dejarPasar(QStringLiteral("s1"), std::nullopt));
    EXPECT_EQ(service.last().path, "/gimnasio/socios/s1/dejar-pasar");
    // Without a note the body is still an empty JSON object, not an empty body and not a null
    // nota.
    EXPECT_EQ(service.last().body, "{}");
    test::runSync(repo()->dejarPasar(QStringLiteral("s1"), QStringLiteral("Olvidó el DNI")));
    EXPECT_EQ(service.last().json(), (OJ{{"nota", "Olvidó el DNI"}}));
}

TEST_F(IngresosRepositoryTest, KioskRequestsCarryTheKioskTokenAndNoAuthorization) {
    service.on("POST", "/gimnasio/tablet/verificar", Answer::json({{"aprobado", true}, {"nombre", "Ana"}}));
    service.on("GET", "/gimnasio/tablet/marca", Answer::json({{"nombre", "Gym"}}));
    service.on("POST", "/gimnasio/tablet/salir", Answer::empty());

    EXPECT_EQ(test::runSync(repo()->verificar(QStringLiteral("kiosk-1"), QStringLiteral("i-1"), QStringLiteral("30123456"))).nombre, "Ana");
    // Comparing raw text pins the key order too, id before dni, which a comparison of parsed
    // objects could miss.
    EXPECT_EQ(service.last().body, R"({"id":"i-1","dni":"30123456"})");
    EXPECT_EQ(test::runSync(repo()->marca(QStringLiteral("kiosk-1"))).nombre, "Gym");
    test::runSync(repo()->salir(QStringLiteral("kiosk-1"), QStringLiteral("a@b.c"), QStringLiteral("pw")));
    EXPECT_EQ(service.last().body, R"({"email":"a@b.c","password":"pw"})");
    // This loop goes over every request logged so far, which is the three made with "kiosk-1". It
    // has to stay ahead of the calls below, which use the token "k" and would fail the first
    // check.
    for (const auto &r : service.requests()) {
        EXPECT_EQ(r.header("x-tablet-token"), "kiosk-1") << r.path;
        EXPECT_FALSE(r.hasHeader("authorization")) << r.path;
    }

    // A reply without aprobado must throw: the kiosk may not take a missing verdict for either a
    // yes or a no.
    service.on("POST", "/gimnasio/tablet/verificar", Answer::json({{"nombre", "Ana"}}));
    EXPECT_THROW(test::runSync(repo()->verificar(QStringLiteral("k"), QStringLiteral("i-2"), QStringLiteral("1234567"))), json_read::TypeError);
    service.on("POST", "/gimnasio/tablet/verificar", Answer::json(401, {{"message", "no"}}));
    try {
        test::runSync(repo()->verificar(QStringLiteral("k"), QStringLiteral("i-2"), QStringLiteral("1234567")));
        // Reached only if the call returns normally; without it, a refusal that was swallowed
        // would let the test pass.
        ADD_FAILURE() << "a refused token must fail";
    } catch (const ApiError &e) {
        EXPECT_EQ(e.status(), 401);
    }
}

TEST_F(IngresosRepositoryTest, SettingsDevicesAndChangeLog) {
    service.on("GET", "/gimnasio/configuracion", Answer::json(OJ::object()));
    service.on("PUT", "/gimnasio/configuracion", Answer::empty());
    service.on("GET", "/gimnasio/tablets", Answer::json(OJ::array({{{"id", "t2"}, {"nombre", "B"}}, {{"id", "t1"}, {"nombre", "A"}}})));
    service.on("POST", "/gimnasio/tablets", Answer::json(201, {{"id", "t3"}, {"token", "nuevo-token"}}));
    service.on("DELETE", "^/gimnasio/tablets/.*", Answer::empty());

    // The service answers with an empty object, so the 5 is the model's own default for the
    // warning days.
    EXPECT_EQ(test::runSync(repo()->configuracion()).avisoDias, 5);
    test::runSync(repo()->guardarConfiguracion(2, 7, true));
    EXPECT_EQ(service.last().body, R"({"tolerancia_dias":2,"aviso_dias":7,"avisos_whatsapp":true})");
    const auto lista = test::runSync(repo()->tablets());
    ASSERT_EQ(lista.size(), 2u);
    // The service sends t2 before t1, and B before A, so finding t2 first shows that the list is
    // not sorted by id or name.
    EXPECT_EQ(lista[0].id, "t2");
    EXPECT_EQ(test::runSync(repo()->activarTablet()), "nuevo-token");
    // The caller passes no name; the repository supplies this one itself.
    EXPECT_EQ(service.last().body, R"({"nombre":"Recepción"})");
    test::runSync(repo()->revocarTablet(QStringLiteral("t/1")));
    // A slash inside the id must become %2F, or "t/1" would be read as two path segments.
    EXPECT_EQ(service.last().target, "/gimnasio/tablets/t%2F1");

    service.on("GET", "/gimnasio/tablets", Answer::json({{"data", OJ::array()}}));
    EXPECT_THROW(test::runSync(repo()->tablets()), json_read::TypeError) << "the device list is an array";
    // The activation reply now lacks its token, and an id alone must not count as success.
    service.on("POST", "/gimnasio/tablets", Answer::json(201, {{"id", "t3"}}));
    EXPECT_THROW(test::runSync(repo()->activarTablet()), json_read::TypeError);

    service.on("GET", "/gimnasio/auditoria",
               Answer::json({{"data", {{{"accion", "update"}, {"entidad", "socio"}, {"cambios", {{"z", 1}, {"a", 2}}}}}},
                             {"current_page", 1}, {"last_page", 1}, {"total", 1}}));
    const auto cambios = test::runSync(repo()->auditoria(std::nullopt, 1));
    EXPECT_EQ(service.last().query, "page=1");
    ASSERT_EQ(cambios.data.size(), 1u);
    // The keys arrive as z, then a. A container that sorts its keys would put a first, so this
    // fails if the changes pass through a plain nlohmann::json.
    EXPECT_EQ(cambios.data[0].cambios.begin().key(), "z") << "the changes keep the service's order";
    test::runSync(repo()->auditoria(QStringLiteral("socio"), 2));
    EXPECT_EQ(service.last().query, "page=2&entidad=socio");
}

TEST_F(IngresosRepositoryTest, WhatsappConnection) {
    // Only the JSON boolean true counts as connected. The text "true", the number 1 and a missing
    // key all read as false, and none of them may throw.
    const std::pair<OJ, bool> casos[] = {{{{"whatsapp_enabled", true}}, true},
                                         {{{"whatsapp_enabled", "true"}}, false},
                                         {{{"whatsapp_enabled", 1}}, false},
                                         {OJ::object(), false}};
    for (const auto &[respuesta, conectado] : casos) {
        service.on("GET", "/tenant/whatsapp", Answer::json(respuesta));
        EXPECT_EQ(test::runSync(vencimientos()->whatsappConectado()), conectado) << respuesta.dump();
    }
    service.on("POST", "/tenant/whatsapp/embedded-signup-link", Answer::json({{"url", "https://meta.example/x"}}));
    EXPECT_EQ(test::runSync(vencimientos()->linkConexionWhatsapp()), "https://meta.example/x");
    // The link is requested with an empty body, not with "{}".
    EXPECT_EQ(service.last().body, "");
    // Unlike the connection flag above, the link has no fallback: a reply without url must throw.
    service.on("POST", "/tenant/whatsapp/embedded-signup-link", Answer::json(OJ::object()));
    EXPECT_THROW(test::runSync(vencimientos()->linkConexionWhatsapp()), json_read::TypeError);
}
