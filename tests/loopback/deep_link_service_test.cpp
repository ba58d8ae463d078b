// The browser sign-in listener on the loopback address, over real HTTP.
#include "services/deep_link_service.h"
#include "services/google_auth_service.h"

#include "app_fixture.h"
#include "fake_timers.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>

namespace {

// Holds copies of what the tests check in a reply, so they stay usable after the network objects
// are gone.
struct Page {
    int status = 0;
    QString contentType;
    QString html;
};

// A loopback port free now: the listener under test takes it, so another program holding 8888
// on the machine changes nothing here.
quint16 puertoLibre() {
    // Listening on port 0 lets the system choose a free port. The probe closes when the function
    // returns, which frees that port for the listener. A return of 0 means that none was obtained,
    // and SetUp stops on it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// Set by SetUp for each test and read by visitLoopback, which is a free function outside the
// fixture.
quint16 puertoDeLaPrueba = 0;

// Takes the query by value so that the coroutine owns its copy while it is suspended. The network
// manager is a local of the coroutine too, so it lives until the reply has been read.
QCoro::Task<Page> visitLoopback(QString query) {
    QNetworkAccessManager nam;
    QNetworkReply *reply =
        nam.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(puertoDeLaPrueba) + query)));
    co_await reply;
    Page p{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
           reply->header(QNetworkRequest::ContentTypeHeader).toString(), QString::fromUtf8(reply->readAll())};
    reply->deleteLater();
    co_return p;
}

// Base64 can contain +, / and =, which have meanings of their own in a URL, so the result is
// percent-encoded before it goes into a query.
QString base64(const QByteArray &json) { return QString::fromLatin1(json.toBase64().toPercentEncoding()); }

class Loopback : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        puertoDeLaPrueba = puertoLibre();
        ASSERT_NE(puertoDeLaPrueba, 0);
        test::runSync(DeepLinkService::initialize(puertoDeLaPrueba));
        ASSERT_TRUE(DeepLinkService::isListening());
        // The callbacks are static and capture this fixture, so TearDown has to clear them before
        // the fixture is destroyed. Each one records its call as a single string, which lets a
        // test compare the kind, content and order of the outcomes at once.
        DeepLinkService::onToken = [this](const QString &t) { events << "token:" + t; };
        DeepLinkService::onTenantSelection = [this](const QString &ticket, const QList<TenantOption> &l) {
            QStringList names;
            for (const auto &t : l) names << t.id + "=" + t.nombreComercio;
            events << "tenants:" + ticket + ":" + names.join(',');
        };
        DeepLinkService::onError = [this](const QString &m) { events << "error:" + m; };
    }
    void TearDown() override {
        DeepLinkService::onToken = nullptr;
        DeepLinkService::onTenantSelection = nullptr;
        DeepLinkService::onError = nullptr;
        DeepLinkService::shutdown();
        AppFixture::TearDown();
    }
    // A browser sign-in just started, as GoogleAuthService does.
    void startSignIn() { test::runSync(GoogleAuthService().signInDesktop()); }
    QStringList events;
};

// The message expected whenever the listener has no more specific text for the outcome.
const QString kGeneric = QStringLiteral("Ocurrió un error inesperado. Probá de nuevo.");

} // namespace

TEST_F(Loopback, OutcomesOfARedirectDuringASignIn) {
    const QString twoTenants =
        base64(R"([{"id":"t1","nombre_comercio":"Sede Norte"},{"id":"t2","nombre_comercio":"Señora Sur"}])");
    struct Case {
        const char *name;
        QString query;
        bool successPage;
        QString pageMessage; // failure pages only
        QStringList events;
    };
    // Each row gives a query, the page the browser should get and the callbacks expected. The page
    // and the callbacks are separate results: a choice without a ticket shows the success page but
    // hands nothing on, and an empty token shows the failure page without reporting an error. Only
    // the value 1 asks for a choice; "true" does not.
    const Case cases[] = {
        {"token only", "?token=abc%7C123", true, {}, {"token:abc|123"}},
        {"business choice", "?requires_tenant_selection=1&ticket=tk&tenants=" + twoTenants, true, {},
         {"tenants:tk:t1=Sede Norte,t2=Señora Sur"}},
        {"choice without ticket", "?requires_tenant_selection=1", true, {}, {}},
        {"choice as true", "?requires_tenant_selection=true", false, kGeneric, {}},
        {"invalid_state", "?error=invalid_state", false, "El ingreso con Google venció. Probá de nuevo.",
         {"error:El ingreso con Google venció. Probá de nuevo."}},
        {"unknown code", "?error=%3Cscript%3E", false, kGeneric, {"error:" + kGeneric}},
        {"empty token", "?token=", false, kGeneric, {}},
        {"malformed tenants", "?requires_tenant_selection=1&ticket=tk&tenants=bm8gZXMganNvbg%3D%3D", false, kGeneric,
         {"error:" + kGeneric}},
        {"tenants not objects", "?requires_tenant_selection=1&ticket=tk&tenants=" + base64("[1,2]"), false, kGeneric,
         {"error:" + kGeneric}},
        {"nothing (favicon)", "favicon.ico", false, kGeneric, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a clean record and a sign-in of its own, because an accepted outcome uses
        // up the pending one and the next row would be ignored.
        events.clear();
        startSignIn();
        const Page page = test::runSync(visitLoopback(c.query));
        EXPECT_EQ(page.status, 200);
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
        EXPECT_TRUE(page.html.startsWith("<!DOCTYPE html><html lang=\"es\">"));
        EXPECT_EQ(page.html.contains("<h2>Listo</h2><p>Podés cerrar esta ventana y volver a la app.</p>"), c.successPage);
        if (!c.successPage) {
            EXPECT_TRUE(page.html.contains("<h2>No se pudo ingresar</h2><p>" + c.pageMessage + "</p>"));
        }
        // The unknown code row sends a script tag as the error code; this shows that the code is
        // not echoed into the page.
        EXPECT_FALSE(page.html.contains("script"));
        // Lets work still waiting in the event loop run, so a late callback is counted before the
        // comparison.
        test::processEvents();
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(Loopback, OnlyOneOutcomeIsAcceptedPerSignInAndNoneWithoutOne) {
    // No sign-in pending: a page, and nothing handed on.
    Page page = test::runSync(visitLoopback("?token=intruso"));
    EXPECT_TRUE(page.html.contains(kGeneric));
    test::processEvents();
    EXPECT_TRUE(events.isEmpty());

    startSignIn();
    ASSERT_EQ(fakes.urlLauncher->opened.size(), 1u);
    EXPECT_EQ(fakes.urlLauncher->opened[0].toString(), service.baseUrl() + "/auth/google/redirect?producto=gimnasio");
    test::runSync(visitLoopback("favicon.ico")); // no outcome: the sign-in is still pending
    test::runSync(visitLoopback("?token=first"));
    // The first token used up the sign-in, so this one gets the failure page and no callback.
    page = test::runSync(visitLoopback("?token=second"));
    test::processEvents();
    EXPECT_EQ(events, QStringList{"token:first"});
    EXPECT_FALSE(page.html.contains("Listo"));
}

TEST_F(Loopback, PendingSignInExpiresAfterTenMinutes) {
    test::FakeTimers timers;
    // In place before the sign-in starts, so that its starting time and the later check both use
    // the fake clock.
    test::FakeTimersScope scope(timers);
    startSignIn();
    // Moves the clock 601 seconds on, one second past the limit, without waiting.
    timers.setNow(timers.now().addSecs(10 * 60 + 1));
    test::runSync(visitLoopback("?token=late"));
    test::processEvents();
    EXPECT_TRUE(events.isEmpty());
}

// Uses plain TEST instead of the fixture, whose SetUp would already have started a listener.
TEST(LoopbackPort, TakenPortLeavesTheApplicationWithoutTheListener) {
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    // The port is still held by the squatter, so initialize must finish without throwing and leave
    // the service not listening.
    test::runSync(DeepLinkService::initialize(squatter.serverPort()));
    EXPECT_FALSE(DeepLinkService::isListening());
    DeepLinkService::shutdown();
}
