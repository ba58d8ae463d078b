// The scripted service records what it receives byte for byte and answers as scripted.
#include "fake_service.h"
#include "run_sync.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Plain copies of what the tests check, so that they stay valid after the network reply is
// deleted.
struct Reply {
    QNetworkReply::NetworkError error;
    int status;
    QByteArray body;
};

// nam and multipart are not copied into the coroutine, so both must stay alive until it ends; the
// other arguments are taken by value. When a multipart is given, the request is a POST and method
// and body are ignored.
QCoro::Task<Reply> send(QNetworkAccessManager &nam, QString method, QUrl url, QByteArray body = {},
                        QHttpMultiPart *multipart = nullptr) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("X-Test", "uno");
    QNetworkReply *reply = multipart ? nam.post(request, multipart)
                                     : nam.sendCustomRequest(request, method.toLatin1(), body);
    // Resumes once the reply has finished, failed or not. Failures do not throw here; they are
    // found in error.
    co_await reply;
    // Everything is copied out before the reply is released. When no HTTP answer arrived there is
    // no status attribute, and toInt gives 0.
    Reply r{reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    co_return r;
}

} // namespace

TEST(FakeService, RecordsMethodPathRawQueryHeadersAndExactBody) {
    test::FakeService service;
    service.on("POST", "/ventas", test::Answer::json(201, {{"id", "v1"}}));
    QNetworkAccessManager nam;
    // Chosen so that parsing and writing it again would show: z comes before a, 1.50 has a
    // trailing zero, and ñ takes two bytes in UTF-8.
    const QByteArray body = R"({"z":1,"a":"ñ","m":[1.50,2]})";
    // The %2B must be recorded as sent. Decoded, it would become a plus sign, and a test could no
    // longer tell whether a client had escaped it.
    const auto reply = test::runSync(send(nam, "POST", QUrl(service.baseUrl() + "/ventas?since=2026-01-01T00:00:00%2B00:00&x=1"), body));
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(nlohmann::json::parse(reply.body.toStdString())["id"], "v1");

    const auto r = service.last();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/ventas");
    EXPECT_EQ(r.query, "since=2026-01-01T00:00:00%2B00:00&x=1");
    // Sent as X-Test and looked up in lower case, since HTTP header names do not depend on case.
    EXPECT_EQ(r.header("x-test"), "uno");
    EXPECT_EQ(r.body, body.toStdString());
    EXPECT_EQ(r.json().begin().key(), "z"); // key order kept
}

TEST(FakeService, AnswersInTurnUnknownRoutesWith404AndRegexRoutes) {
    test::FakeService service;
    // Answers are used in turn and the last one stays: the three requests below get 500, 200 and
    // 200 again.
    service.on("GET", "/me", std::vector<test::Answer>{test::Answer::json(500, {{"message", "x"}}),
                                                       test::Answer::json({{"id", 1}})});
    // The pattern allows exactly one segment after /clientes/, so a deeper path would not match.
    service.on("DELETE", "^/clientes/[^/]+$", test::Answer::empty(204));
    QNetworkAccessManager nam;
    EXPECT_EQ(test::runSync(send(nam, "GET", QUrl(service.baseUrl() + "/me"))).status, 500);
    EXPECT_EQ(test::runSync(send(nam, "GET", QUrl(service.baseUrl() + "/me"))).status, 200);
    EXPECT_EQ(test::runSync(send(nam, "GET", QUrl(service.baseUrl() + "/me"))).status, 200);
    EXPECT_EQ(test::runSync(send(nam, "DELETE", QUrl(service.baseUrl() + "/clientes/c-9"))).status, 204);
    EXPECT_EQ(test::runSync(send(nam, "GET", QUrl(service.baseUrl() + "/otra"))).status, 404);
    // The log is filtered by method and path and includes the request that was answered with 500.
    EXPECT_EQ(service.requests("GET", "/me").size(), 3u);
}

TEST(FakeService, RecordsMultipartPartsInOrder) {
    test::FakeService service;
    service.on("POST", "/tenant/logo", test::Answer::json({{"logo_url", "https://x/logo.png"}}));
    QNetworkAccessManager nam;
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart text;
    text.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="nombre")");
    text.setBody("Gym");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="logo"; filename="logo.png")");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
    // The length keeps the zero byte and the one after it; without it the data would end after 4
    // bytes. The same 6 bytes are expected back below.
    file.setBody(QByteArray("\x89PNG\0\1", 6));
    multipart->append(text);
    multipart->append(file);
    QNetworkRequest request(QUrl(service.baseUrl() + "/tenant/logo"));
    QNetworkReply *reply = nam.post(request, multipart);
    // Qt reads the multipart while it is sending, so it has to live as long as the reply. As the
    // reply's child it is deleted along with it.
    multipart->setParent(reply);
    test::waitUntil([&] { return reply->isFinished(); });
    reply->deleteLater();

    const auto r = service.last();
    ASSERT_EQ(r.parts.size(), 2u);
    EXPECT_EQ(r.parts[0].name, "nombre");
    EXPECT_EQ(r.parts[0].content, "Gym");
    EXPECT_EQ(r.parts[1].name, "logo");
    EXPECT_EQ(r.parts[1].filename, "logo.png");
    EXPECT_EQ(r.parts[1].content, std::string("\x89PNG\0\1", 6));
}

TEST(FakeService, DelaysAndDropsAnswers) {
    test::FakeService service;
    service.on("GET", "/lento", test::Answer::json({{"ok", true}}).after(300ms));
    service.on("GET", "/corte", test::Answer::dropped());
    QNetworkAccessManager nam;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(test::runSync(send(nam, "GET", QUrl(service.baseUrl() + "/lento"))).status, 200);
    // Allows 20 ms less than the scripted 300, so a timer that fires slightly early does not fail
    // the test.
    EXPECT_GE(t.elapsed(), 280);
    const auto dropped = test::runSync(send(nam, "GET", QUrl(service.baseUrl() + "/corte")));
    EXPECT_NE(dropped.error, QNetworkReply::NoError);
    // Qt numbers its errors for HTTP content from ContentAccessDenied upwards; network and proxy
    // failures lie below it.
    EXPECT_LT(dropped.error, QNetworkReply::ContentAccessDenied); // a transport failure, not an HTTP one
}

// Stopped, it refuses connections, and its port is no other server's while it exists: a client
// still sending there is never answered by another test's server.
TEST(FakeService, AStoppedServiceRefusesAndKeepsItsPort) {
    QNetworkAccessManager nam;
    // Declared outside the block because the port is needed again after the service is gone.
    QUrl url;
    {
        test::FakeService service;
        service.on("GET", "/x", test::Answer::json({{"ok", true}}));
        url = QUrl(service.baseUrl() + "/x");
        service.stop();
        // The service is stopped here but not yet destroyed, so the refusal and the taken port are
        // both checked on the same live object.
        EXPECT_EQ(test::runSync(send(nam, "GET", url)).error, QNetworkReply::ConnectionRefusedError);
        QTcpServer otro;
        EXPECT_FALSE(otro.listen(QHostAddress::LocalHost, quint16(url.port()))) << "the port is still taken";
    }
    // The block has ended and the service with it, so the same port can now be listened on.
    QTcpServer despues;
    EXPECT_TRUE(despues.listen(QHostAddress::LocalHost, quint16(url.port()))) << "given back once destroyed";
}
