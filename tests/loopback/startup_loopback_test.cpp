// Start-up with the browser sign-in listener on 127.0.0.1:8888: the port taken, and the
// sign-in completed through the browser's redirect, from the root view to the home page.
#include "main/app_main.h"

#include "app/screens/pages_fixture.h"
#include "core/navigation/navigator.h"
#include "main/main_app.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/login/select_business_screen.h"
#include "services/deep_link_service.h"

#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>

using test::Answer;

namespace {

QCoro::Task<int> visitListener(QString query) {
    QNetworkAccessManager nam;
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:8888/") + query)));
    co_await reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    co_return status;
}

class StartUpLoopback : public test::PagesFixture {
protected:
    // The root view goes first, taking its widgets with it, and the listener is shut down before
    // the base fixture's own tear-down runs.
    void TearDown() override {
        root.reset();
        DeepLinkService::shutdown();
        PagesFixture::TearDown();
    }
    // Dereferences `app`, so startUp() has to run before anything that asks for the pages.
    Navigator *pages() const override { return app->navigator(); }
    // Runs the entry routine's start-up into a root view.
    void startUp() {
        root = std::make_unique<QWidget>();
        root->resize(1280, 800);
        root->show();
        test::runSync(app_main::main(root.get()));
        app = root->findChild<MainApp *>();
        ASSERT_NE(app, nullptr);
    }

    std::unique_ptr<QWidget> root;
    // Not owned: found below `root` and destroyed along with it.
    MainApp *app = nullptr;
};

} // namespace

TEST_F(StartUpLoopback, APortAlreadyTakenStillReachesTheSplashAndTheSignInPage) {
    QTcpServer squatter;
    // Bound before startUp() and held until the test body ends, so the application finds the port
    // occupied throughout.
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 8888));
    startUp();
    EXPECT_FALSE(DeepLinkService::isListening());
    EXPECT_TRUE(waitForTop<LoginScreen>());
}

TEST_F(StartUpLoopback, SignsInThroughTheBrowserRedirectWithAToken) {
    startUp();
    ASSERT_TRUE(DeepLinkService::isListening());
    ASSERT_TRUE(waitForTop<LoginScreen>());
    click("google");
    // The recorded URL shows that the application has sent the user to the browser; only then does
    // the test play the redirect.
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.urlLauncher->opened.empty(); }));
    // Scripted before the redirect arrives, because the service answers an unknown route with 404.
    service.on("GET", "/me", Answer::json(test::userJson()));
    EXPECT_EQ(test::runSync(visitListener("?token=tok-google")), 200);
    ASSERT_TRUE(waitForTop<HomeScreen>());
    // A depth of 1 means that home took the sign-in page's place instead of being stacked on it.
    EXPECT_EQ(pages()->depth(), 1);
    EXPECT_EQ(service.last().header("authorization"), "Bearer tok-google");
    EXPECT_EQ(fakes.secureStore->values.value("auth_token"), "tok-google");
}

TEST_F(StartUpLoopback, SignsInThroughTheBrowserRedirectWithABusinessChoice) {
    startUp();
    ASSERT_TRUE(waitForTop<LoginScreen>());
    click("google");
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.urlLauncher->opened.empty(); }));
    const QByteArray tenants = R"([{"id":"t1","nombre_comercio":"Sede Norte"},{"id":"t2","nombre_comercio":"Sede Sur"}])";
    // Base64 may contain "+", "/" and "=", which have their own meaning in a query, hence the
    // percent-encoding on top.
    const QString query = "?requires_tenant_selection=1&ticket=tk-9&tenants=" +
                          QString::fromLatin1(tenants.toBase64().toPercentEncoding());
    EXPECT_EQ(test::runSync(visitListener(query)), 200);
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    service.on("POST", "/auth/google/select-tenant", Answer::json(test::signedIn("tok-t2")));
    // Picks the second business offered, so the "t2" checked below cannot come from simply taking
    // the first.
    click("negocio:t2");
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(pages()->depth(), 1);
    const auto body = service.requests("POST", "/auth/google/select-tenant").back().json(); // home asks for more
    EXPECT_EQ(body["ticket"], "tk-9");
    EXPECT_EQ(body["tenant_id"], "t2");
}
