// The root view, the start switch and the splash, against the fake keychain and service.
#include "main/main_app.h"

#include "app/screens/pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "main/app_main.h"
#include "main/arranque.h"
#include "screens/home/home_screen.h"
#include "screens/ingresos/modo_ingreso_screen.h"
#include "screens/login/login_screen.h"
#include "screens/splash/splash_screen.h"

#include <future>
#include <QLocale>
#include <QToolButton>

using namespace std::chrono_literals;
using test::Answer;

namespace {

// Follows the application from its first page, Arranque, to the kiosk, the splash, the sign-in
// page or the home page, according to what the fake keychain holds and the fake service answers.
// Tests fill the keychain and script the service first, then call resetContainer() so that no
// earlier sign-in state is reused, and startApp() last. The pages are read through app's
// navigator, so page() and pages() need a window. One test does without it and puts a splash in a
// navigator of its own.
class StartUp : public test::PagesFixture {
protected:
    void TearDown() override {
        app.reset();
        PagesFixture::TearDown();
    }
    Navigator *pages() const override { return app->navigator(); }
    void startApp(QSize size = QSize(1280, 800)) {
        app = std::make_unique<MainApp>();
        app->resize(size);
        app->show();
    }
    QWidget *page() const { return app->navigator()->top(); }

    // Leaves the kiosk through its exit dialog, the service accepting the administrator.
    void salirDelKiosco() {
        service.on("POST", "/gimnasio/tablet/salir", Answer::empty());
        clickShown(QStringLiteral("salir"));
        // The dialog's fields appear some time after the click, so typing has to wait for them.
        ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("email")) != nullptr; }));
        typeShown(QStringLiteral("email"), QStringLiteral("admin@gym.ar"));
        typeShown(QStringLiteral("password"), QStringLiteral("pw"));
        clickShown(QStringLiteral("confirmarSalida"));
    }

    std::unique_ptr<MainApp> app;
};

} // namespace

TEST_F(StartUp, TheStartSwitchOpensTheKioskForAStoredTokenAndTheSplashOtherwise) {
    struct Case {
        const char *name;
        std::optional<QString> token;
        bool failRead;
        bool kiosk;
    };
    const Case cases[] = {
        {"tablet token", QStringLiteral("tablet-abc"), false, true},
        {"no token", std::nullopt, false, false},
        {"read failure", QStringLiteral("tablet-abc"), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the case before goes first, so it can't react to the changes made to the
        // keychain and container below.
        app.reset();
        fakes.secureStore->values.clear();
        if (c.token) fakes.secureStore->values.insert("tablet_token", *c.token);
        // The read failure case does store a token, which shows that a failed read leads to the
        // splash even then.
        fakes.secureStore->failReads = c.failRead;
        resetContainer();
        // Cleared after the container is rebuilt and before the window exists, so the count at the
        // end covers this start alone.
        fakes.secureStore->calls.clear();
        startApp();
        // No events have been processed since the window was shown, so the switch itself is still
        // on top.
        EXPECT_TRUE(dynamic_cast<Arranque *>(page()));
        EXPECT_EQ(app->navigator()->depth(), 1);
        if (c.kiosk) {
            ASSERT_TRUE(waitForTop<ModoIngresoScreen>());
            EXPECT_EQ(dynamic_cast<ModoIngresoScreen *>(page())->token(), "tablet-abc");
        } else {
            // The splash, then the sign-in page once the state has settled (signed out).
            ASSERT_TRUE(waitForTop<LoginScreen>());
        }
        EXPECT_EQ(app->navigator()->depth(), 1);
        // True takes a read that succeeds and finds no token. The three cases give false, true and
        // false: after a failed read the sign-in page is shown, yet this still answers false.
        EXPECT_EQ(test::runSync(app_main::fueraDelModoIngreso()), !c.token.has_value() && !c.failRead);
        // The sign-in state is built at start whatever the switch shows; on a kiosk it restores
        // no user session.
        EXPECT_EQ(std::count(fakes.secureStore->calls.begin(), fakes.secureStore->calls.end(), "read auth_token") > 0,
                  !c.kiosk);
    }
}

TEST_F(StartUp, AStoredSignInAcceptedByTheServiceGoesHome) {
    fakes.secureStore->values.insert("auth_token", "tok");
    // The answer waits until the test has seen the splash, however slow the machine.
    auto splashSeen = std::make_shared<std::promise<void>>();
    // A shared future can be copied into the handler and waited on by more than one request, which
    // a plain future can't.
    std::shared_future<void> released = splashSeen->get_future().share();
    service.on("GET", "/me", test::FakeService::Handler([released](const test::RecordedRequest &) {
                   // The wait ends after 20 seconds even if the splash is never seen, so a failing
                   // test doesn't hang.
                   released.wait_for(std::chrono::seconds(20));
                   return Answer::json(test::userJson());
               }));
    resetContainer();
    startApp();
    QStringList seen;
    // Declared after the list, so it is destroyed first and cuts the connection before the list is
    // gone; the window outlives both, until TearDown.
    QObject context;
    QObject::connect(app->navigator(), &Navigator::topChanged, &context, [&](QWidget *top) {
        if (dynamic_cast<SplashScreen *>(top)) seen << "splash";
        if (dynamic_cast<HomeScreen *>(top)) seen << "home";
    });
    ASSERT_TRUE(waitForTop<SplashScreen>());
    test::grabToPng(app.get(), "splash_1280x800");
    splashSeen->set_value();
    ASSERT_TRUE(waitForTop<HomeScreen>());
    // Comparing the complete list also catches a page that is shown twice.
    EXPECT_EQ(seen, (QStringList{"splash", "home"}));
    EXPECT_EQ(app->navigator()->depth(), 1);
}

TEST_F(StartUp, ASplashShownAfterTheStateSettledNavigatesOnce) {
    // Reading the provider builds the sign-in state; the splash must be created after it has
    // settled, or this would be the ordinary path.
    ASSERT_TRUE(test::waitUntil([&] {
        container().read(auth_controller::authControllerProvider);
        return !auth().isLoading();
    }));
    Navigator local;
    local.resize(1000, 700);
    local.show();
    int changes = 0;
    QObject::connect(&local, &Navigator::topChanged, &local, [&](QWidget *) { ++changes; });
    local.replaceAll(new SplashScreen);
    // A new settled state reaches the splash's listener before its first frame: the
    // after-first-frame call that follows must not navigate again.
    container().read(auth_controller::authControllerProvider.notifier())
        ->setState(test::AuthState::error(std::make_exception_ptr(std::runtime_error("x"))));
    // Checked before any events are processed: the navigation happens within setState itself.
    EXPECT_TRUE(dynamic_cast<LoginScreen *>(local.top()));
    ASSERT_TRUE(test::waitUntil([&] { return dynamic_cast<LoginScreen *>(local.top()); }));
    // Gives the call after the first frame its chance to run, so a second navigation would show up
    // in the count.
    test::processEvents();
    EXPECT_EQ(changes, 2); // the splash, then the sign-in page
    EXPECT_EQ(local.depth(), 1);
}

TEST_F(StartUp, LeavingTheKioskDeletesTheTokenAndStartsAgainFromTheSplash) {
    fakes.secureStore->values.insert("tablet_token", "tablet-abc");
    fakes.secureStore->values.insert("auth_token", "tok-user"); // left over: a kiosk never restores it
    service.on("GET", "/gimnasio/tablet/marca", Answer::json({{"nombre", "Gym"}}));
    resetContainer();
    startApp();
    ASSERT_TRUE(waitForTop<ModoIngresoScreen>());
    test::grabToPng(app.get(), "modo_ingreso");
    salirDelKiosco();
    ASSERT_TRUE(waitForTop<LoginScreen>());
    EXPECT_EQ(app->navigator()->depth(), 1);
    EXPECT_FALSE(fakes.secureStore->values.contains("tablet_token"));
    EXPECT_TRUE(service.requests("GET", "/me").empty()) << "no user session is restored on a kiosk";
    // The user token is still stored, so this proves that none of the kiosk's requests carried it.
    for (const auto &r : service.requests()) EXPECT_FALSE(r.hasHeader("authorization")) << r.path;
}

TEST_F(StartUp, AKioskThatCannotDeleteItsTokenStays) {
    fakes.secureStore->values.insert("tablet_token", "tablet-abc");
    // Reads still work, so the kiosk opens as usual and the failure comes only on leaving, after
    // the service has accepted the administrator.
    fakes.secureStore->failDeletes = true;
    resetContainer();
    startApp();
    ASSERT_TRUE(waitForTop<ModoIngresoScreen>());
    salirDelKiosco();
    ASSERT_TRUE(test::waitUntil([&] {
        // The host may be null until a message is shown, so it is tested on each poll.
        auto *h = snack_bar::hostOf(app.get());
        return h && h->currentText() == "keychain delete failed";
    }));
    EXPECT_TRUE(dynamic_cast<ModoIngresoScreen *>(page()));
}

TEST_F(StartUp, TheSplashMarkFollowsTheDesktopBreakpoint) {
    fakes.secureStore->values.insert("auth_token", "tok");
    test::CompuertaPorTurnos usuario; // held: keeps the splash up
    service.on("GET", "/me", usuario.retener(Answer::json(test::userJson())));
    // Reset once for both widths: the sign-in state stays loading behind the held answer, so the
    // second window shows the splash as well.
    resetContainer();
    for (const int width : {899, 900}) {
        SCOPED_TRACE(width);
        app.reset();
        startApp(QSize(width, 700));
        ASSERT_TRUE(waitForTop<SplashScreen>());
        // 899 is the last width with the small mark of 88, and 900 the first with 112.
        EXPECT_EQ(dynamic_cast<SplashScreen *>(page())->brandSize(), width >= 900 ? 112 : 88);
    }
    // Lets the held answer go before teardown, so that no request is left waiting.
    usuario.abrir();
}

TEST_F(StartUp, TheRootViewSetsTitleAndLocale) {
    startApp();
    EXPECT_EQ(app->windowTitle(), "Velmora");
    EXPECT_EQ(QLocale().name(), "en_US");
    EXPECT_EQ(MainApp::kBuildNumber, 3);
}
