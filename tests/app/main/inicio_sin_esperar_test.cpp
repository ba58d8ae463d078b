// A start with a remembered session: the home page shows before the service answers GET /me,
// and follows its answer; a late keychain still leads home.
#include "main/main_app.h"

#include "app/screens/pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/widgets/elided_label.h"
#include "core/platform/platform.h"
#include "fake_platform.h"
#include "fake_timers.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screenshot.h"


using test::Answer;

namespace inicio_sin_esperar {

// A keychain whose reads of the sign-in token wait until the test lets them through.
class AlmacenQueTarda : public test::FakeSecureStore {
public:
    platform::Task<std::optional<QString>> read(const QString &key) override {
        if (key == QStringLiteral("auth_token") && retener) co_await soltar.wait();
        auto leido = test::FakeSecureStore::read(key);
        co_return co_await std::move(leido);
    }
    bool retener = true;
    async::Waiters soltar;
};

class InicioSinEsperar : public test::PagesFixture {
protected:
    void TearDown() override {
        app.reset();
        PagesFixture::TearDown();
    }
    Navigator *pages() const override { return app->navigator(); }
    void startApp() {
        app = std::make_unique<MainApp>();
        app->resize(1280, 800);
        app->show();
    }
    // One start with the service accepting the token, so this computer remembers its user.
    void recordarSesion() {
        fakes.secureStore->values.insert("auth_token", "tok");
        service.on("GET", "/me", Answer::json(test::userJson()));
        resetContainer();
        startApp();
        ASSERT_TRUE(waitForTop<HomeScreen>());
        // The home shows before the answer: the user is remembered once the service confirmed it.
        ASSERT_TRUE(test::waitUntil([&] { return auth().hasValue() && auth().value() && !auth().value()->sinVerificar; }));
        app.reset();
        service.clearRequests();
    }
    // The user's name in the home page's top bar.
    bool muestra(const QString &nombre) const {
        for (auto *label : app->findChildren<ElidedLabel *>(QStringLiteral("nombre")))
            if (label->isVisible() && label->text() == nombre) return true;
        return false;
    }

    std::unique_ptr<MainApp> app;
};

} // namespace inicio_sin_esperar

using inicio_sin_esperar::AlmacenQueTarda;
using inicio_sin_esperar::InicioSinEsperar;

TEST_F(InicioSinEsperar, TheHomeShowsBeforeTheServiceAnswersAndTakesItsAnswer) {
    recordarSesion();
    test::CompuertaPorTurnos me;
    service.on("GET", "/me", me.retener(Answer::json(test::userJson("u1", "Ana Beltrán"))));
    resetContainer();
    startApp();
    ASSERT_TRUE(waitForTop<HomeScreen>());
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/me").size() == 1; }));
    EXPECT_TRUE(muestra(QStringLiteral("Ana"))) << "the remembered user, while the service has not answered";
    test::grabToPng(app.get(), "inicio_antes_de_me");
    auto *home = top<HomeScreen>();
    me.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return muestra(QStringLiteral("Ana Beltrán")); }));
    EXPECT_EQ(top<HomeScreen>(), home) << "the same page, updated";
    EXPECT_FALSE(auth().value()->sinVerificar);
    EXPECT_EQ(service.requests("GET", "/me").size(), 1u);
}

// Only a refusal of the session leaves the desk: a misrouted gateway's 404, a 5xx, 408 or 429
// and no answer say nothing of it, so the remembered user stays and is confirmed once the
// service is back.
TEST_F(InicioSinEsperar, OnlyARefusalOfTheSessionLeavesTheDeskAtStart) {
    test::FakeTimers timers;
    test::FakeTimersScope scope(timers);
    constexpr int kSinRespuesta = 0;
    struct Caso {
        int status;
        bool alEscritorio;
        bool tokenGuardado;
    };
    const Caso casos[] = {{401, false, false}, {403, false, true},          {404, true, true}, {500, true, true},
                          {502, true, true},   {503, true, true},           {504, true, true}, {408, true, true},
                          {429, true, true},   {kSinRespuesta, true, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.status);
        recordarSesion();
        test::CompuertaPorTurnos me;
        service.on("GET", "/me",
                   me.retener(c.status == kSinRespuesta ? Answer::dropped()
                              : c.status == 404 ? Answer::text(404, "<html>Not Found</html>", "text/html")
                                                : Answer::json(c.status, {{"message", "x"}})));
        resetContainer();
        startApp();
        ASSERT_TRUE(waitForTop<HomeScreen>());
        auto *home = top<HomeScreen>();
        // The start's check is held at the service: the answer below is the one it gets.
        ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/me").size() == 1; }));
        me.abrir();
        if (!c.alEscritorio) {
            ASSERT_TRUE(waitForTop<LoginScreen>());
            EXPECT_EQ(app->navigator()->depth(), 1);
        } else {
            if (c.status == 503) {
                test::processEvents(5);
                test::grabToPng(app.get(), "inicio_con_me_503");
            }
            // Back in service: the next check confirms the same desk with the service's user.
            service.on("GET", "/me", Answer::json(test::userJson("u1", "Ana Beltrán")));
            ASSERT_TRUE(test::waitUntil([&] {
                if (!timers.pending().empty() && service.requests("GET", "/me").size() < 2)
                    timers.advance(AuthController::kVerificacion);
                const auto *usuario = auth().valueOrNull();
                return muestra(QStringLiteral("Ana Beltrán")) && usuario && *usuario && !(*usuario)->sinVerificar;
            })) << "confirmed by the service";
            EXPECT_EQ(top<HomeScreen>(), home) << "never left the desk";
        }
        EXPECT_EQ(fakes.secureStore->values.contains("auth_token"), c.tokenGuardado);
        app.reset();
    }
}

TEST_F(InicioSinEsperar, WithoutAnAnswerTheRememberedUserStays) {
    recordarSesion();
    service.on("GET", "/me", Answer::dropped());
    resetContainer();
    startApp();
    ASSERT_TRUE(waitForTop<HomeScreen>());
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/me").size() == 1; }));
    test::processEvents();
    EXPECT_TRUE(top<HomeScreen>());
    EXPECT_TRUE(auth().value()->sinVerificar);
    EXPECT_TRUE(fakes.secureStore->values.contains("auth_token"));
}

TEST_F(InicioSinEsperar, AKeychainThatAnswersLateStillLeadsHome) {
    for (const bool recordada : {false, true}) {
        SCOPED_TRACE(recordada ? "remembered user" : "nothing remembered");
        if (recordada) recordarSesion();
        auto almacen = std::make_shared<AlmacenQueTarda>();
        almacen->values = fakes.secureStore->values;
        almacen->values.insert("auth_token", "tok");
        fakes.secureStore = almacen;
        platform::setServices(fakes.services());
        service.on("GET", "/me", Answer::json(test::userJson()));
        resetContainer();
        startApp();
        ASSERT_TRUE(test::waitUntil([&] { return !almacen->soltar.empty(); }));
        test::processEvents();
        EXPECT_FALSE(top<HomeScreen>());
        EXPECT_FALSE(top<LoginScreen>()) << "no sign-in page while the keychain has not answered";
        almacen->retener = false;
        almacen->soltar.notifyAll();
        ASSERT_TRUE(waitForTop<HomeScreen>());
        ASSERT_TRUE(test::waitUntil([&] { return auth().hasValue() && auth().value() && !auth().value()->sinVerificar; }));
        EXPECT_EQ(service.requests("GET", "/me").back().header("authorization"), "Bearer tok");
        app.reset();
    }
}
