// The invoicing status never fails; the configuration tells "never set up" from a failure.
#include "providers/arca_providers.h"

#include "core/network/api_error.h"

#include "app_fixture.h"
#include "core/network/api_error.h"
#include "signed_in.h"

#include "controllers/auth_controller.h"

using test::Answer;

class ArcaProvidersTest : public test::AppFixture {
protected:
    // A signed-in user is needed for the status to be requested at all. With nobody signed in it
    // is inactive without any request, as ArcaSesionTest shows, and the failure cases would then
    // pass without testing anything.
    std::vector<state::Override> overrides() override { return {test::signedInAs(test::user("Ana"))}; }

    // Invalidating first forces a new read; otherwise a call could return the status left by the
    // previous case.
    ArcaEstado estado() {
        container().invalidate(arca_providers::arcaEstadoProvider);
        return test::runSync(container().read(arca_providers::arcaEstadoProvider.future()));
    }
};

TEST_F(ArcaProvidersTest, StatusFailuresBecomeTheInactiveStatus) {
    // The failures come from different layers: HTTP errors, valid JSON of the wrong shape or with
    // a mistyped member ("si" where a boolean belongs), a body that is not JSON, and a connection
    // that gives no answer.
    const struct {
        const char *caso;
        Answer answer;
    } fallas[] = {
        {"error answer", Answer::json(500, {{"message", "caído"}})},
        {"unauthorised", Answer::json(401, {{"message", "Unauthenticated."}})},
        {"not an object", Answer::json(nlohmann::json::array())},
        {"mistyped member", Answer::json({{"activo", "si"}, {"ambiente", "produccion"}})},
        {"not JSON", Answer::text(200, "<html>", "text/html")},
        {"no answer", Answer::dropped()},
    };
    for (const auto &f : fallas) {
        SCOPED_TRACE(f.caso);
        // Leaves the answer of this case as the only route.
        service.clearRoutes();
        service.on("GET", "/arca/estado", f.answer);
        const ArcaEstado e = estado();
        EXPECT_EQ(e, ArcaEstado::inactivo());
        // The provider must hold the inactive status as ordinary data; an error state would break
        // the rule even if the value matched.
        EXPECT_FALSE(container().read(arca_providers::arcaEstadoProvider).hasError());
    }

    // A good answer after the failures shows that the inactive status does not stick, and that the
    // provider does not simply return it every time.
    service.clearRoutes();
    service.on("GET", "/arca/estado",
               Answer::json({{"activo", true}, {"ambiente", "produccion"}, {"condicion_iva", "responsable_inscripto"}}));
    const ArcaEstado e = estado();
    EXPECT_TRUE(e.activo);
    EXPECT_FALSE(e.esPrueba());
    EXPECT_EQ(e.condicionIva, "responsable_inscripto");
}

TEST_F(ArcaProvidersTest, ConfigurationNullIsNotSetUpAndAFailureIsAnError) {
    // A successful answer whose body is JSON null is a valid result, read as no configuration.
    service.on("GET", "/arca/configuracion", Answer::json(nullptr));
    EXPECT_EQ(test::runSync(container().read(arca_providers::arcaConfiguracionProvider.future())), std::nullopt);

    service.clearRoutes();
    service.on("GET", "/arca/configuracion",
               Answer::json({{"cuit", "20123456789"}, {"razon_social", "Gym"}, {"condicion_iva", "exento"},
                             {"punto_venta", 2}, {"activo", true}}));
    // The earlier empty result has to be discarded, or the new route would not be consulted.
    container().invalidate(arca_providers::arcaConfiguracionProvider);
    const auto configuracion = test::runSync(container().read(arca_providers::arcaConfiguracionProvider.future()));
    ASSERT_TRUE(configuracion.has_value());
    EXPECT_EQ(configuracion->puntoVenta, 2);
    EXPECT_TRUE(configuracion->activo);

    service.clearRoutes();
    service.on("GET", "/arca/configuracion", Answer::json(500, {{"message", "caído"}}));
    container().invalidate(arca_providers::arcaConfiguracionProvider);
    // Here the server's failure reaches the caller as ApiError, whereas the status provider turns
    // the same 500 into a value. Returning nullopt would make a failure look like a business that
    // was never set up.
    EXPECT_THROW(test::runSync(container().read(arca_providers::arcaConfiguracionProvider.future())), ApiError);
}

namespace arca_providers_test {

// The login body for one account. The token matters most, since the status route below chooses its
// answer by it. The extra braces around the role make roles an array holding one object.
nlohmann::ordered_json sesionDe(const char *token, const char *userId, const char *comercio) {
    return {{"token", token},
            {"user",
             {{"id", userId},
              {"name", "Usuario"},
              {"email", "u@gym.com"},
              {"roles", {{{"slug", "admin_comercio"}, {"name", "Administrador"}}}},
              {"tenant", {{"nombre_comercio", comercio}}}}}};
}

} // namespace arca_providers_test

// The real sign-in state: another business must not see the status of the one before.
class ArcaSesionTest : public test::AppFixture {};

TEST_F(ArcaSesionTest, StatusIsReadAgainForEverySession) {
    auto auth = container().read(auth_controller::authControllerProvider.notifier());
    // The controller begins by loading, so the test waits for that to finish before checking what
    // happens with nobody signed in.
    ASSERT_TRUE(test::waitUntil([&] { return !container().read(auth_controller::authControllerProvider).isLoading(); }));
    // The answer depends on the token sent: "tok-a" gets Gym Centro SRL, active, and any other
    // gets Gym Norte SA, inactive. The status therefore reveals which session it was requested
    // with.
    service.on("GET", "/arca/estado", [](const test::RecordedRequest &r) {
        const bool centro = r.header("authorization") == "Bearer tok-a";
        return Answer::json({{"activo", centro}, {"razon_social", centro ? "Gym Centro SRL" : "Gym Norte SA"}});
    });
    // Unlike the helper in ArcaProvidersTest, this one does not invalidate anything, so a new
    // status can only appear because the provider itself follows the session.
    const auto estado = [&] { return test::runSync(container().read(arca_providers::arcaEstadoProvider.future())); };

    EXPECT_EQ(estado(), ArcaEstado::inactivo()) << "nobody signed in: nothing asked";
    EXPECT_TRUE(service.requests("GET", "/arca/estado").empty());

    service.on("POST", "/login", Answer::json(arca_providers_test::sesionDe("tok-a", "ua", "Gym Centro")));
    test::runSync(auth->login("u@gym.com", "secreta"));
    // Polls because the change of session may take some event processing to reach the provider;
    // each attempt reads the status again.
    EXPECT_TRUE(test::waitUntil([&] { return estado().razonSocial == "Gym Centro SRL"; }));
    EXPECT_TRUE(estado().activo);

    test::runSync(auth->logout());
    // The same email and password now yield another token and user, so the account in the login
    // answer is what sets the sessions apart, not what was typed.
    service.on("POST", "/login", Answer::json(arca_providers_test::sesionDe("tok-b", "ub", "Gym Norte")));
    test::runSync(auth->login("u@gym.com", "secreta"));
    EXPECT_TRUE(test::waitUntil([&] { return estado().razonSocial == "Gym Norte SA"; }));
    // A status kept from the first session would still be active here.
    EXPECT_FALSE(estado().activo);
}
