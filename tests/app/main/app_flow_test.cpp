// The whole application offscreen: from the start switch to the home page through the
// sign-in pages, driven with keys and clicks, and back to the sign-in page on sign-out.
#include "main/main_app.h"

#include "app/screens/pages_fixture.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/login/select_business_screen.h"

#include <QLabel>

using namespace std::chrono_literals;
using test::Answer;

namespace {

// Runs the complete application against a fake service: each test scripts the answers, calls
// start() to reach the sign-in page, then types and clicks and waits for another page to come on
// top. pages() hands out the navigator inside app, so it can be used only once start() has built
// the window. An answer is scripted before the action that asks for it. TearDown destroys the
// window before the base fixture takes down its own state.
class AppFlow : public test::PagesFixture {
protected:
    void TearDown() override {
        app.reset();
        PagesFixture::TearDown();
    }
    Navigator *pages() const override { return app->navigator(); }
    void start() {
        app = std::make_unique<MainApp>();
        app->resize(1280, 800);
        app->show();
        ASSERT_TRUE(waitForTop<LoginScreen>());
    }
    // The home page's greeting, which carries the user's first name.
    QString homeText() const {
        auto *label = pages()->top()->findChild<QLabel *>(QStringLiteral("saludo"));
        // No label gives an empty text instead of a crash, so a wait can poll this until the
        // greeting appears.
        return label ? label->text() : QString();
    }

    std::unique_ptr<MainApp> app;
};

} // namespace

TEST_F(AppFlow, SignsInWithEmailAndPasswordAndReturnsToTheSignInPageOnSignOut) {
    service.on("POST", "/login", Answer::json(test::signedIn("tok-1")));
    start();
    type("email", "ana@gym.com");
    type("password", "secreta");
    click("ingresar");
    ASSERT_TRUE(waitForTop<HomeScreen>());
    // A depth of 1 means the home page replaced the sign-in page, leaving nothing beneath it to go
    // back to.
    EXPECT_EQ(app->navigator()->depth(), 1);
    EXPECT_TRUE(test::waitUntil([&] { return homeText().contains("Ana"); }));
    test::grabToPng(app.get(), "app_home");

    service.on("POST", "/logout", Answer::empty());
    auto controller = container().read(auth_controller::authControllerProvider.notifier());
    // The sign-out runs detached, so its end is seen only through the page change awaited next.
    async::detach(controller->logout());
    ASSERT_TRUE(waitForTop<LoginScreen>());
    EXPECT_EQ(app->navigator()->depth(), 1);
    EXPECT_FALSE(fakes.secureStore->values.contains("auth_token"));
}

TEST_F(AppFlow, SignsInWithABusinessChoice) {
    // Two answers for the same path, taken in turn: the first asks for a business, the second
    // signs in.
    service.on("POST", "/login", std::vector<Answer>{Answer::json(test::tenantChoice()), Answer::json(test::signedIn())});
    start();
    type("email", "ana@gym.com");
    type("password", "secreta");
    QTest::keyClick(child<AppTextField>("password")->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    click("negocio:t1");
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(app->navigator()->depth(), 1);
    const auto logins = service.requests("POST", "/login");
    ASSERT_EQ(logins.size(), 2u);
    // The click on "negocio:t1" must send the second login with tenant_id "t1".
    EXPECT_EQ(logins[1].json()["tenant_id"], "t1");
    EXPECT_EQ(fakes.secureStore->values.value("auth_token"), "tok-1");
}

TEST_F(AppFlow, AnAdministratorWithAPendingContractIsBlockedOverTheHomePage) {
    auto user = test::userJson();
    user["contrato_pendiente"] = "2025-01";
    service.on("POST", "/login", Answer::json({{"token", "tok-1"}, {"user", user}}));
    start();
    type("email", "ana@gym.com");
    type("password", "secreta");
    click("ingresar");
    ASSERT_TRUE(waitForTop<HomeScreen>());
    // The block disables the navigator while the home page stays on top in it.
    ASSERT_TRUE(test::waitUntil([&] { return !app->navigator()->isEnabled(); }));
    test::grabToPng(app.get(), "app_contrato");
}
