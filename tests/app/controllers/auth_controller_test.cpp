// The sign-in state against the scripted service and the fake keychain.
#include "controllers/auth_controller.h"
#include "providers/auth_providers.h"
#include "services/sesion_local.h"

#include "app_fixture.h"
#include "compuerta_por_turnos.h"
#include "fake_timers.h"

using namespace std::chrono_literals;
using test::Answer;
using AuthState = state::AsyncValue<std::optional<UserModel>>;

namespace {

// A user the client accepts: text id, name and email, plus one role and the business. Tests of
// malformed answers leave out or retype one of these, and a different id tells whose answer
// reached the state.
nlohmann::ordered_json userJson(const char *id = "u1") {
    return {{"id", id},
            {"name", "Ana"},
            {"email", "ana@gym.com"},
            {"roles", {{{"slug", "admin_comercio"}, {"name", "Administrador"}}}},
            {"tenant", {{"nombre_comercio", "Gym Centro"}}}};
}

// The service's answer to a completed sign-in. Login, registration and the choice of business by
// password all read this same shape.
nlohmann::ordered_json signedIn(const char *token = "tok-1", const char *id = "u1") {
    return {{"token", token}, {"user", userJson(id)}};
}

// The helpers read from the container at each call instead of keeping a controller, because
// resetContainer() replaces the container during a test and a kept pointer would still be the old
// controller.
class Auth : public test::AppFixture {
protected:
    AuthState authState() { return container().read(auth_controller::authControllerProvider); }
    std::shared_ptr<AuthController> controller() {
        return container().read(auth_controller::authControllerProvider.notifier());
    }
    std::optional<PendingTenantSelection> pending() {
        return container().read(auth_providers::pendingTenantSelectionProvider);
    }
    // Waits for the state to settle (not loading).
    AuthState settled() {
        // Reading the state is also what starts the controller in a new container. A timeout is
        // reported but does not stop the test, so the state returned may still be loading.
        EXPECT_TRUE(test::waitUntil([&] { return !authState().isLoading(); }));
        return authState();
    }
    // Leaves a signed-in u1 with "tok-1" in the keychain and an empty request log, so later counts
    // cover only what the test does. The start's own check is settled first, so that it cannot
    // finish in the middle of the login.
    void signInFirst() {
        service.on("POST", "/login", Answer::json(signedIn()));
        settled();
        test::runSync(controller()->login("ana@gym.com", "secreta"));
        ASSERT_TRUE(authState().isData());
        ASSERT_TRUE(authState().value().has_value());
        service.clearRequests();
    }
};

} // namespace

TEST_F(Auth, AutomaticSignInAtStart) {
    struct Case {
        const char *name;
        std::optional<QString> storedToken;
        std::optional<Answer> me;
        bool signedIn;
        bool tokenKept;
        bool headerKept;
    };
    // Only a 401 proves the token bad, so only then are the token and the header dropped. With no
    // answer or a 500 nobody is signed in, but both are kept, so that a passing fault does not
    // cost the user the session.
    const Case cases[] = {
        {"no token", std::nullopt, std::nullopt, false, false, false},
        {"accepted", QStringLiteral("tok"), Answer::json(userJson()), true, true, true},
        {"401", QStringLiteral("tok"), Answer::json(401, {{"message", "Unauthenticated."}}), false, false, false},
        {"no answer", QStringLiteral("tok"), Answer::dropped(), false, true, true},
        {"500", QStringLiteral("tok"), Answer::json(500, {{"message", "x"}}), false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fakes.secureStore->values.clear();
        if (c.storedToken) fakes.secureStore->values.insert("auth_token", *c.storedToken);
        // No user remembered from an earlier case: the start has nobody to open the desk as.
        sesion_local::olvidar();
        service.clearRequests();
        if (c.me) service.on("GET", "/me", *c.me);
        resetContainer();
        // Not loading is not enough: a remembered user shown before the service confirms it is
        // also a settled state. The wait goes on until the user is confirmed or there is none.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto a = authState();
            return !a.isLoading() && !(a.hasValue() && a.value() && a.value()->sinVerificar);
        }));
        const auto s = authState();
        ASSERT_TRUE(s.isData()) << s.errorText().toStdString();
        EXPECT_EQ(s.value().has_value(), c.signedIn);
        EXPECT_EQ(fakes.secureStore->values.contains("auth_token"), c.tokenKept);
        // A start without a token must not ask the service at all, and one with a token asks
        // exactly once, even when the answer is a 500 or never comes.
        EXPECT_EQ(service.requests("GET", "/me").size(), c.storedToken ? 1u : 0u);
        // The next request shows whether the header stayed.
        service.on("GET", "/me", Answer::json(userJson()));
        test::runSync(controller()->refrescarUsuario());
        // The start's own GET /me is in the log too, so the newest entry is the one that shows the
        // header as the start left it.
        const auto refresco = service.requests("GET", "/me").back();
        EXPECT_EQ(refresco.hasHeader("authorization"), c.headerKept);
        if (c.headerKept) {
            EXPECT_EQ(refresco.header("authorization"), "Bearer tok");
        }
    }
}

TEST_F(Auth, MalformedUserAtStartIsRetriedOnceAfter500ms) {
    test::FakeTimers timers;
    test::FakeTimersScope scope(timers);
    fakes.secureStore->values.insert("auth_token", "tok");
    // The id is a number where text is expected. The service did answer, so this is neither a
    // refused token nor a lost connection: the state becomes an error and the token stays.
    service.on("GET", "/me", Answer::json({{"id", 7}, {"name", "Ana"}, {"email", "a@b"}}));
    resetContainer();
    // The listener keeps the provider watched, because the wait for the second request looks only
    // at the request log and never reads the state.
    auto sub = container().listen<AuthState>(auth_controller::authControllerProvider, [](auto *, auto &) {});
    ASSERT_TRUE(test::waitUntil([&] { return authState().isError(); }));
    EXPECT_EQ(timers.pending(), (std::vector<std::chrono::milliseconds>{500ms}));
    timers.advance(500ms);
    // The second request is awaited before the state. The state may still hold the first error
    // when the clock moves, so waiting for an error alone could end before the retry has run.
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/me").size() == 2; }));
    ASSERT_TRUE(test::waitUntil([&] { return authState().isError(); }));
    EXPECT_TRUE(timers.pending().empty()); // no third try
    EXPECT_TRUE(fakes.secureStore->values.contains("auth_token"));
}

// Here the failure comes before any request: the token cannot even be read. An unreadable keychain
// must end as an error, not as "nobody signed in", which is the result once reading works and
// finds nothing.
TEST_F(Auth, KeychainFailureAtStartIsRetriedOnce) {
    test::FakeTimers timers;
    test::FakeTimersScope scope(timers);
    fakes.secureStore->failReads = true;
    resetContainer();
    auto sub = container().listen<AuthState>(auth_controller::authControllerProvider, [](auto *, auto &) {});
    ASSERT_TRUE(test::waitUntil([&] { return authState().isError(); }));
    // Reads must work again before the clock moves, since the retry reads the keychain anew.
    fakes.secureStore->failReads = false;
    timers.advance(500ms);
    const auto s = settled();
    EXPECT_TRUE(s.isData());
    EXPECT_FALSE(s.value().has_value());
}

TEST_F(Auth, PasswordSignInSendsTheExactBodyAndStoresTheSession) {
    settled();
    service.on("POST", "/login", Answer::json(signedIn("tok-9")));
    test::runSync(controller()->login("ana@gym.com", "ñandú 1"));
    // The body is compared as text, so key order counts, and so does the password's encoding:
    // "ñandú" must go out as plain UTF-8, not as escapes.
    EXPECT_EQ(service.last().body,
              R"({"email":"ana@gym.com","password":"ñandú 1","device_name":"tornelo","producto":"gimnasio"})");
    EXPECT_EQ(authState().value()->id, "u1");
    EXPECT_EQ(fakes.secureStore->values.value("auth_token"), "tok-9");
}

TEST_F(Auth, BusinessChoiceFlow) {
    settled();
    const nlohmann::ordered_json choice = {{"requires_tenant_selection", true},
                                           {"tenants",
                                            {{{"id", "t1"}, {"nombre_comercio", "Sede Norte"}},
                                             {{"id", "t2"}, {"nombre_comercio", "Sede Sur"}}}}};
    // The three answers are used up in order by one path, because choosing a business repeats the
    // POST to /login: the first login gets the choice, the first selection the 422, the second
    // selection the session.
    service.on("POST", "/login", std::vector<Answer>{Answer::json(choice), Answer::json(422, {{"message", "No."}}),
                                                     Answer::json(signedIn())});
    test::runSync(controller()->login("ana@gym.com", "pw"));
    EXPECT_FALSE(authState().value().has_value());
    ASSERT_TRUE(pending().has_value());
    // std::get throws if the pending choice is of another kind, so this also checks that a
    // password login leaves a password selection.
    const auto &p = std::get<PendingPasswordSelection>(*pending());
    EXPECT_EQ(p.tenants.size(), 2);
    EXPECT_EQ(p.tenants[1].nombreComercio, "Sede Sur");
    // The password was accepted but no session exists until a business is chosen, so nothing may
    // be stored yet.
    EXPECT_TRUE(fakes.secureStore->values.isEmpty());

    test::runSync(controller()->selectTenant("t2")); // answered 422
    EXPECT_TRUE(authState().isError());
    EXPECT_TRUE(pending().has_value()); // kept: the user can choose again

    test::runSync(controller()->selectTenant("t2"));
    // selectTenant() receives only the id. Email and password come from the pending selection,
    // which is why that must survive the 422 above.
    EXPECT_EQ(service.last().body,
              R"({"email":"ana@gym.com","password":"pw","device_name":"tornelo","producto":"gimnasio","tenant_id":"t2"})");
    EXPECT_TRUE(authState().value().has_value());
    EXPECT_FALSE(pending().has_value());
}

TEST_F(Auth, BusinessChoiceEdgeCases) {
    settled();
    // No pending choice: no request, no change.
    test::runSync(controller()->selectTenant("t1"));
    // The log is empty although the controller has started: without a stored token the start sends
    // no GET /me either.
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(authState().isData());

    // A choice answered with another choice: signed out, no pending choice.
    container().read(auth_providers::pendingTenantSelectionProvider.notifier())
        ->set(PendingGoogleDesktopSelection{"tk", {{"t1", "A"}}});
    // A pending Google selection goes to its own path and sends its ticket in place of email and
    // password.
    service.on("POST", "/auth/google/select-tenant",
               Answer::json({{"requires_tenant_selection", true}, {"tenants", nlohmann::json::array()}}));
    test::runSync(controller()->selectTenant("t1"));
    EXPECT_EQ(service.last().body, R"({"ticket":"tk","tenant_id":"t1","device_name":"tornelo"})");
    EXPECT_TRUE(authState().isData());
    EXPECT_FALSE(authState().value().has_value());
    // Unlike after a 422, the pending choice is dropped here. The state is signed out and not an
    // error, so the user starts again from the login.
    EXPECT_FALSE(pending().has_value());
}

TEST_F(Auth, MalformedSignInAnswersStoreNothing) {
    settled();
    // The answers go wrong at different depths: some hold no token at all, one has a good token
    // beside a bad user, one has a token that is a number. Each must end in an error with an empty
    // keychain.
    const nlohmann::ordered_json answers[] = {
        {{"requires_tenant_selection", "1"}, {"tenants", nlohmann::json::array()}}, // "1" is no choice, no token
        {{"requires_tenant_selection", 1}},
        {{"token", "tok"}, {"user", {{"id", 5}, {"name", "A"}, {"email", "e"}}}}, // numeric id
        {{"token", 12}, {"user", userJson()}},
        {{"token", ""}, {"user", userJson()}},
    };
    for (const auto &a : answers) {
        SCOPED_TRACE(a.dump());
        service.on("POST", "/login", Answer::json(a));
        test::runSync(controller()->login("a@b", "pw"));
        EXPECT_TRUE(authState().isError());
        EXPECT_TRUE(fakes.secureStore->values.isEmpty());
    }
    service.on("GET", "/me", Answer::json(userJson()));
    test::runSync(controller()->refrescarUsuario());
    // The third answer carried a usable token, "tok", beside a user that fails to parse. A header
    // set before the user was read would still be there and show up in this request.
    EXPECT_FALSE(service.last().hasHeader("authorization"));
}

TEST_F(Auth, RegistrationBodyKeepsItsKeyOrder) {
    settled();
    service.on("POST", "/register", Answer::json(signedIn("tok-r")));
    // The values are given by position, so a new or moved field in the struct shifts them. The
    // last two are the password and its confirmation.
    TenantRegistrationData d{"Gym Sur", "Ana Pérez", "Gimnasio", "Calle 1", "20-12345678-9",
                             CondicionIva::responsableInscripto, "1155", "Ana", "ana@x.com", "pw1", "pw1"};
    test::runSync(controller()->registerTenant(d));
    // producto, contrato_version and device_name are not in the form data; they are added on the
    // way out. Comparing the text checks those values and their place among the form's keys.
    EXPECT_EQ(service.last().body,
              R"({"nombre_comercio":"Gym Sur","titular":"Ana Pérez","rubro":"Gimnasio","producto":"gimnasio",)"
              R"("contrato_version":"1.0","direccion":"Calle 1","cuit":"20-12345678-9",)"
              R"("condicion_iva":"responsable_inscripto","telefono_contacto":"1155","name":"Ana",)"
              R"("email":"ana@x.com","password":"pw1","password_confirmation":"pw1","device_name":"tornelo"})");
    EXPECT_TRUE(authState().value().has_value());
    EXPECT_EQ(fakes.secureStore->values.value("auth_token"), "tok-r");
}

TEST_F(Auth, GoogleTokenIsCheckedBeforeItIsStored) {
    settled();
    // The first answer has an id but no name or email, so the check fails although the service
    // accepted the token. The second is a full user.
    service.on("GET", "/me", std::vector<Answer>{Answer::json({{"id", "u1"}}), Answer::json(userJson())});
    test::runSync(controller()->completeGoogleLoginDesktop("g-tok"));
    EXPECT_TRUE(authState().isError());
    // The token has to travel in the header to be checked, so it is in use before it is stored.
    // The keychain gets it only once a user has been read with it.
    EXPECT_EQ(service.last().header("authorization"), "Bearer g-tok");
    EXPECT_TRUE(fakes.secureStore->values.isEmpty());

    test::runSync(controller()->completeGoogleLoginDesktop("g-tok"));
    EXPECT_TRUE(authState().value().has_value());
    EXPECT_EQ(fakes.secureStore->values.value("auth_token"), "g-tok");
}

// In both rounds the service refuses the sign-out with a 500, which the caller never sees. Only a
// keychain that cannot delete reaches the caller, and even then the user and the header are gone.
TEST_F(Auth, SignOutAlwaysEndsTheLocalSession) {
    for (const bool keychainFails : {false, true}) {
        SCOPED_TRACE(keychainFails ? "keychain fails" : "service fails");
        fakes.secureStore->failDeletes = false;
        signInFirst();
        service.on("POST", "/logout", Answer::json(500, {{"message", "x"}}));
        // Deletes are made to fail only after the sign-in, so that the sign-out is the step that
        // meets the fault.
        fakes.secureStore->failDeletes = keychainFails;
        if (keychainFails) {
            EXPECT_THROW(test::runSync(controller()->logout()), platform::PlatformError);
        } else {
            test::runSync(controller()->logout());
            EXPECT_FALSE(fakes.secureStore->values.contains("auth_token"));
        }
        EXPECT_EQ(service.requests("POST", "/logout").size(), 1u);
        EXPECT_TRUE(authState().isData());
        EXPECT_FALSE(authState().value().has_value());
        service.on("GET", "/me", Answer::json(userJson()));
        test::runSync(controller()->refrescarUsuario());
        EXPECT_FALSE(service.last().hasHeader("authorization"));
        // When the delete failed the token is still stored, so it is removed by hand.
        fakes.secureStore->values.clear();
    }
}

TEST_F(Auth, AnAnswerArrivingAfterSignOutChangesNothing) {
    signInFirst();
    // Both answers are held until the sign-out is done.
    test::CompuertaPorTurnos tarde;
    service.on("GET", "/me", tarde.retener(Answer::json(userJson("u2"))));
    service.on("PUT", "/me", tarde.retener(Answer::json(userJson("u3"))));
    service.on("POST", "/logout", Answer::json({}));
    // Both calls are started and not waited for, so that they are under way when the sign-out
    // runs.
    auto refresh = controller()->refrescarUsuario();
    auto rename = controller()->actualizarPerfil("Otra");
    test::runSync(controller()->logout());
    tarde.abrir();
    // Both calls are run to their end before the state is read. Checked earlier, the test would
    // pass just because the late answers had not been handled yet.
    test::runSync(std::move(refresh));
    test::runSync(std::move(rename));
    EXPECT_FALSE(authState().value().has_value());
}

// The two calls treat failure differently: a rename throws, so that the form can show the
// service's message, while a refresh swallows a lost connection. Neither may replace the user
// already shown.
TEST_F(Auth, ProfileUpdateFailureReachesTheCallerAndKeepsTheUser) {
    signInFirst();
    service.on("PUT", "/me", Answer::json(422, {{"message", "Nombre inválido"}, {"errors", {{"name", {"Muy corto"}}}}}));
    EXPECT_THROW(test::runSync(controller()->actualizarPerfil("A")), ApiError);
    EXPECT_EQ(authState().value()->name, "Ana");
    service.on("GET", "/me", Answer::dropped());
    EXPECT_NO_THROW(test::runSync(controller()->refrescarUsuario()));
    EXPECT_EQ(authState().value()->id, "u1");
}

TEST_F(Auth, AStartWithoutAnAnswerOpensAsTheTokensRememberedUserUntilTheServiceSays) {
    test::FakeTimers timers;
    // The fake clock is in place before the controller starts, so the repeated checks run only
    // when the test moves the time.
    test::FakeTimersScope scope(timers);
    signInFirst();
    // Plays a restart of the program: the container is new, but the keychain and the remembered
    // user outlive it.
    auto reiniciarSinServicio = [&] {
        service.on("GET", "/me", Answer::dropped());
        resetContainer();
        return settled();
    };

    // Restarted with the service out of reach: the remembered user, not yet confirmed.
    auto s = reiniciarSinServicio();
    auto sub = container().listen<AuthState>(auth_controller::authControllerProvider, [](auto *, auto &) {});
    ASSERT_TRUE(s.isData());
    ASSERT_TRUE(s.value().has_value());
    EXPECT_TRUE(s.value()->sinVerificar);
    // The copy must hold enough to work with before the service answers: id, name, business and
    // roles, not just the token.
    EXPECT_EQ(s.value()->id, "u1");
    EXPECT_EQ(s.value()->name, "Ana");
    EXPECT_EQ(s.value()->nombreComercio, "Gym Centro");
    EXPECT_TRUE(s.value()->hasRole());
    // One check is waiting. A user opened from the copy is provisional, and this timer is what
    // leads to the service's word on it.
    EXPECT_EQ(timers.pending(), std::vector<std::chrono::milliseconds>{AuthController::kVerificacion});

    // Still no answer: asked again later (a tick while the start's check still runs is skipped);
    // then the service's user replaces the copy.
    ASSERT_TRUE(test::waitUntil([&] {
        // The clock moves inside the wait because one tick may ask nothing. The limit of 2
        // requests, the start's and one more, stops the ticking, so the count cannot run past the
        // value awaited.
        if (!timers.pending().empty() && service.requests("GET", "/me").size() < 2)
            timers.advance(AuthController::kVerificacion);
        return service.requests("GET", "/me").size() == 2;
    }));
    EXPECT_TRUE(authState().value()->sinVerificar);
    // The new name tells the service's user from the copy, which still says "Ana".
    auto renombrado = userJson();
    renombrado["name"] = "Ana Beltrán";
    service.on("GET", "/me", Answer::json(renombrado));
    // A tick while the last check is still running is skipped: keep ticking until one asks.
    ASSERT_TRUE(test::waitUntil([&] {
        if (!timers.pending().empty()) timers.advance(AuthController::kVerificacion);
        return authState().hasValue() && !authState().value()->sinVerificar;
    }));
    EXPECT_EQ(authState().value()->name, "Ana Beltrán");
    // Once confirmed, no further check is scheduled; one left behind would go on asking for the
    // rest of the run.
    EXPECT_TRUE(timers.pending().empty());

    // Again without the service, and this time it refuses the token: signed out, token and copy gone.
    sub.cancel();
    s = reiniciarSinServicio();
    auto sub2 = container().listen<AuthState>(auth_controller::authControllerProvider, [](auto *, auto &) {});
    ASSERT_TRUE(s.value().has_value());
    EXPECT_EQ(s.value()->name, "Ana Beltrán") << "the copy follows the service's last answer";
    service.on("GET", "/me", Answer::json(401, {{"message", "Unauthenticated."}}));
    timers.advance(AuthController::kVerificacion);
    // A 401 during a later check weighs as much as one at the start: the provisional user is
    // signed out and the token removed.
    ASSERT_TRUE(test::waitUntil([&] { return authState().hasValue() && !authState().value().has_value(); }));
    EXPECT_FALSE(fakes.secureStore->values.contains("auth_token"));
    // The same token is put back by hand. Without it the next start would find nobody for lack of
    // a token, and the test would not show that the copy is gone.
    fakes.secureStore->values.insert("auth_token", "tok-1");
    sub2.cancel();
    s = reiniciarSinServicio();
    EXPECT_FALSE(s.value().has_value()) << "nothing remembered any more";
}

TEST_F(Auth, TheRememberedUserBelongsToItsTokenOnly) {
    signInFirst();
    // The copy was made under "tok-1". With another token in the keychain it may belong to someone
    // else, so a start without an answer must open as nobody.
    fakes.secureStore->values.insert("auth_token", "otro-token");
    service.on("GET", "/me", Answer::dropped());
    resetContainer();
    const auto s = settled();
    ASSERT_TRUE(s.isData()) << s.errorText().toStdString();
    EXPECT_FALSE(s.value().has_value());
    EXPECT_EQ(fakes.secureStore->values.value("auth_token"), "otro-token") << "kept for the next start";

    // Signing out forgets the copy too.
    fakes.secureStore->values.insert("auth_token", "tok-1");
    service.on("POST", "/logout", Answer::empty());
    service.on("GET", "/me", Answer::json(userJson()));
    resetContainer();
    ASSERT_TRUE(settled().value().has_value());
    test::runSync(controller()->logout());
    // The token the copy belonged to is restored after the sign-out, so only the missing copy can
    // explain that nobody is signed in.
    fakes.secureStore->values.insert("auth_token", "tok-1");
    service.on("GET", "/me", Answer::dropped());
    resetContainer();
    EXPECT_FALSE(settled().value().has_value());
}
