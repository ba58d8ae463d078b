// What one user filled in a run is gone for the next: the sign-in state resets the cart, the
// register and its history on sign-out and on the next sign-in.
#include "local_database_fixture.h"

#include "controllers/auth_controller.h"
#include "controllers/caja_controller.h"
#include "controllers/cart_controller.h"

using test::Answer;
using OJson = nlohmann::ordered_json;
using CajaState = state::AsyncValue<std::optional<CajaModel>>;
namespace cc = caja_controller;

namespace sign_in_session_test {

// The tenant comes in as a whole object because it decides which business the session belongs to:
// one test gives it a name alone, the other the same id under two names.
OJson usuarioDe(const char *userId, OJson tenant) {
    return {{"id", userId},
            {"name", "Usuario"},
            {"email", "u@gym.com"},
            {"roles", {{{"slug", "admin_comercio"}, {"name", "Administrador"}}}},
            {"tenant", std::move(tenant)}};
}

OJson sesionDe(const char *token, const char *userId, const char *comercio) {
    return {{"token", token}, {"user", usuarioDe(userId, {{"nombre_comercio", comercio}})}};
}

OJson periodo(const std::string &id, const std::string &estado = "abierta") {
    return {{"id", id}, {"monto_inicial", 1000}, {"estado", estado}};
}

// One page holding one closed period, so a caller can tell from the first entry's id whose history
// it was given.
OJson historial(const std::string &id) {
    return {{"data", {periodo(id, "cerrada")}}, {"current_page", 1}, {"last_page", 1}, {"total", 1}};
}

class SignInSession : public test::LocalDatabaseFixture {
protected:
    std::shared_ptr<AuthController> auth() {
        return container().read(auth_controller::authControllerProvider.notifier());
    }
    // The answer is put in place before login asks for it. A failed ASSERT in a helper ends the
    // helper, not the test that called it, so the checks after it would still run.
    void signIn(const OJson &answer) {
        service.on("POST", "/login", Answer::json(answer));
        test::runSync(auth()->login("u@gym.com", "secreta"));
        ASSERT_TRUE(container().read(auth_controller::authControllerProvider).value().has_value());
    }
    CajaState caja() { return container().read(cc::cajaControllerProvider); }
    std::string historialId() {
        return test::runSync(container().read(cc::cajaHistorialProvider.future())).data.at(0).id.toStdString();
    }
};

TEST_F(SignInSession, TheCartTheRegisterAndItsHistoryOfOneUserAreGoneForTheNext) {
    // The first read starts loading the sign-in state; login waits for that to settle so the two
    // do not overlap.
    ASSERT_TRUE(test::waitUntil([&] { return !container().read(auth_controller::authControllerProvider).isLoading(); }));
    signIn(sesionDe("tok-a", "ua", "Gym Centro"));
    service.on("GET", "/caja/actual", Answer::json(periodo("caja-a")));
    service.on("GET", "/caja/historial", Answer::json(historial("hist-a")));
    // The register page watches the register; the history was read once.
    std::vector<CajaState> seen;
    // The subscription lives until the end of the test, so the register stays watched through the
    // sign-out and the second sign-in.
    auto page = container().listen<CajaState>(cc::cajaControllerProvider,
                                              [&seen](const CajaState *, const CajaState &s) { seen.push_back(s); });
    ASSERT_TRUE(test::waitUntil([&] { return caja().isData(); }));
    ASSERT_EQ(caja().value()->id, "caja-a");
    ASSERT_EQ(historialId(), "hist-a");
    ArticuloModel agua;
    agua.id = QStringLiteral("art-1");
    agua.precioVigente = 150;
    container().read(cart_controller::cartProvider.notifier())->agregar(agua);
    ASSERT_EQ(container().read(cart_controller::cartTotalProvider), 150);

    // Signed out: the data is dropped and, with the page still open, nothing is asked.
    service.on("POST", "/logout", Answer::json(OJson::object()));
    // From here the counts cover what the sign-out causes. Clearing the states matters as much:
    // "caja-a" was rightly shown before, and the loop at the end would fail on it.
    service.clearRequests();
    seen.clear();
    test::runSync(auth()->logout());
    // Work the sign-out left in the event queue gets its turn here; without it a late request
    // would escape the count below.
    test::processEvents();
    EXPECT_TRUE(container().read(cart_controller::cartProvider).empty());
    EXPECT_EQ(container().read(cart_controller::cartTotalProvider), 0);
    // Asked with exists, since a read would create the history again and send a request.
    EXPECT_FALSE(container().exists(cc::cajaHistorialProvider));
    EXPECT_EQ(service.requests("GET", "/caja/actual").size(), 0u);

    // Another user of another business: the register and its history are read again, with
    // the new token, and nothing of the first user shows meanwhile.
    service.on("GET", "/caja/actual", Answer::json(periodo("caja-b")));
    // Both answers are replaced before the sign-in because the open page reads the register as
    // soon as there is a session.
    service.on("GET", "/caja/historial", Answer::json(historial("hist-b")));
    signIn(sesionDe("tok-b", "ub", "Gym Sur"));
    ASSERT_TRUE(test::waitUntil([&] { return caja().isData(); }));
    EXPECT_EQ(caja().value()->id, "caja-b");
    EXPECT_EQ(historialId(), "hist-b");
    EXPECT_TRUE(container().read(cart_controller::cartProvider).empty());
    for (const auto &s : seen) {
        // Two levels can be empty: the pointer when the state holds no value, and the optional
        // when there is no open register. Both are checked before the id is read.
        const auto *value = s.valueOrNull();
        EXPECT_FALSE(value && *value && (*value)->id == "caja-a") << "the first user's register showed again";
    }
    ASSERT_FALSE(service.requests("GET", "/caja/actual").empty());
    // The log was cleared before the sign-out and was still empty after it, so the front request
    // is the first one of the second session; an old token would show here.
    EXPECT_EQ(service.requests("GET", "/caja/actual").front().header("authorization"), "Bearer tok-b");
}

TEST_F(SignInSession, TheSameBusinessUnderANewNameKeepsTheSession) {
    ASSERT_TRUE(test::waitUntil([&] { return !container().read(auth_controller::authControllerProvider).isLoading(); }));
    service.on("POST", "/login",
               Answer::json({{"token", "tok-a"}, {"user", usuarioDe("ua", {{"id", 7}, {"nombre_comercio", "Gym Centro"}})}}));
    test::runSync(auth()->login("u@gym.com", "secreta"));
    ArticuloModel agua;
    agua.id = QStringLiteral("art-1");
    container().read(cart_controller::cartProvider.notifier())->agregar(agua);

    // Same user id and same tenant id 7, another name: the session is told apart by ids, so the
    // cart must survive.
    service.on("GET", "/me", Answer::json(usuarioDe("ua", {{"id", 7}, {"nombre_comercio", "Gym Centro Norte"}})));
    test::runSync(auth()->refrescarUsuario());
    // Asserted first, or a refresh that changed nothing would let the cart check pass for the
    // wrong reason.
    ASSERT_EQ(container().read(auth_controller::authControllerProvider).value()->nombreComercio, "Gym Centro Norte");
    EXPECT_EQ(container().read(cart_controller::cartProvider).size(), 1u);
}

} // namespace sign_in_session_test
