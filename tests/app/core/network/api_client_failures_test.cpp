// How ApiClient fails: with the response for an error status, without one when no answer came.
#include "app_fixture.h"
#include "compuerta_por_turnos.h"
#include "hanging_listener.h"

#include "core/config/settings.h"
#include "core/network/api_client.h"
#include "core/network/cancelacion.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>

#include <malloc.h>

using namespace std::chrono_literals;
using test::Answer;

namespace {

class ApiClientFailureTest : public test::AppFixture {};

// The ApiError a task fails with; fails the test when it succeeds or fails otherwise.
ApiError failureOf(async::Task<ApiResponse> task) {
    // An exception of another type is not caught here, so it leaves the helper and fails the
    // calling test.
    try {
        test::runSync(std::move(task));
    } catch (const ApiError &e) {
        return e;
    }
    // ADD_FAILURE records the failure and goes on; FAIL() would not compile here because it
    // returns without a value. The empty error below just satisfies the return type.
    ADD_FAILURE() << "the request did not fail with ApiError";
    return ApiError(QString());
}

} // namespace

TEST_F(ApiClientFailureTest, ErrorStatusCarriesTheStatusAndDecodedBody) {
    // The braces make errors an object whose email is an array of one text, hence the [0] further
    // down.
    service.on("POST", "/login", Answer::json(422, {{"message", "Datos inválidos"}, {"errors", {{"email", {"Requerido"}}}}}));
    service.on("GET", "/me", Answer::json(401, {{"message", "Unauthenticated."}}));
    service.on("GET", "/html", Answer::text(500, "<html>caído</html>", "text/html"));
    service.on("GET", "/nada", Answer::empty(404));
    service.on("GET", "/csv", Answer::json(403, {{"message", "Sin permiso"}}));
    ApiClient client;

    const ApiError e422 = failureOf(client.post("/login", OrderedJson{{"email", ""}}));
    // response() is dereferenced below, so the test has to stop here when there is none.
    ASSERT_TRUE(e422.hasResponse());
    EXPECT_EQ(e422.status(), 422);
    EXPECT_EQ(e422.response()->body["errors"]["email"][0], "Requerido");
    EXPECT_STREQ(e422.what(), "Error del servidor (422)");

    EXPECT_EQ(failureOf(client.get("/me")).status(), 401);

    const ApiError html = failureOf(client.get("/html"));
    EXPECT_EQ(html.status(), 500);
    // A body that cannot be decoded must not hide the status, so the raw text takes its place.
    EXPECT_EQ(html.response()->body, Json("<html>caído</html>")); // not JSON: kept as a text

    const ApiError none = failureOf(client.get("/nada"));
    EXPECT_EQ(none.status(), 404);
    // An empty body still counts as a response: the body is null, but the status is there. This
    // differs from a cut connection, which has no response at all.
    EXPECT_TRUE(none.response()->body.is_null());

    // An error answer is decoded even when the bytes were asked for.
    const ApiError bytes = failureOf(client.get("/csv", {}, {.bytes = true}));
    EXPECT_EQ(bytes.status(), 403);
    EXPECT_EQ(bytes.response()->body["message"], "Sin permiso");
}

TEST_F(ApiClientFailureTest, RefusedAndCutOffConnectionsHaveNoResponse) {
    service.on("GET", "/corte", Answer::dropped());
    ApiClient client;
    const ApiError cut = failureOf(client.get("/corte"));
    EXPECT_FALSE(cut.hasResponse());
    // The status is an optional and stays empty without a response, so callers cannot compare it
    // as if it were a plain number.
    EXPECT_FALSE(cut.status().has_value());
    EXPECT_STREQ(cut.what(), "No se pudo conectar con el servidor");
    EXPECT_TRUE(cut.quizaRecibido()) << "the connection closed after the request went out";

    // With the service stopped its port refuses the connection, so the request has nowhere to go
    // and cannot have been acted on.
    service.stop();
    const ApiError refused = failureOf(client.post("/ventas", OrderedJson{{"id", "v1"}}));
    EXPECT_FALSE(refused.hasResponse());
    EXPECT_FALSE(refused.quizaRecibido()) << "a refused connection sent nothing";

    // The .invalid domain is reserved and does not resolve, so this fails at the name lookup. The
    // address is set before the client is made because a client keeps the one it was built with.
    settings::setApiBaseUrl(QUrl("http://nombre-que-no-existe.invalid"));
    ApiClient unknownHost;
    EXPECT_FALSE(failureOf(unknownHost.get("/me")).hasResponse());
}

TEST_F(ApiClientFailureTest, AnAnswerCutShortOfItsLengthIsNoAnswer) {
    // Headers and the start of the body in one write, then the connection closes at once.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            // Announces 1000 bytes and delivers four. The status line says 200 and the headers are
            // complete, yet a body cut short must not pass as a success or as a response.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n{\"da");
            socket->disconnectFromHost();
        });
    });
    settings::setApiBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())));
    ApiClient client;
    // The client may notice the headers, the bytes and the close in varying steps, so a single
    // attempt would prove little.
    for (int i = 0; i < 20; ++i) {
        const ApiError cut = failureOf(client.get("/articulos"));
        EXPECT_FALSE(cut.hasResponse()) << "attempt " << i;
        EXPECT_TRUE(cut.quizaRecibido()) << "attempt " << i;
    }
}

// Which answers leave open whether the service acted: those a gateway or an overloaded
// service gives after the request may have been processed.
TEST_F(ApiClientFailureTest, StatusesThatMayFollowARecordedWriteSayMaybeReceived) {
    // The line does not run between 4xx and 5xx: 408 and 429 count as maybe received, while 409
    // and 422 are plain refusals.
    const std::vector<std::pair<int, bool>> casos{{400, false}, {401, false}, {403, false}, {404, false},
                                                  {409, false}, {422, false}, {408, true},  {429, true},
                                                  {500, true},  {502, true},  {503, true},  {504, true}};
    ApiClient client;
    for (const auto &[status, quiza] : casos) {
        const QString ruta = QStringLiteral("/estado/%1").arg(status);
        // A path for each status keeps the answers from replacing one another.
        service.on("POST", ruta.toStdString(), Answer::json(status, {{"message", "x"}}));
        const ApiError e = failureOf(client.post(ruta, OrderedJson{{"id", "p1"}}));
        EXPECT_EQ(e.status(), status);
        EXPECT_EQ(e.quizaRecibido(), quiza) << status;
    }
}

TEST_F(ApiClientFailureTest, ReceiveTimeOutHasNoResponse) {
    service.on("GET", "/lento", Answer::json({{"ok", true}}).after(3000ms));
    // The answer would come after 3000 ms, far beyond the receive limit of 300 ms, while the
    // connect limit is too long to be the cause.
    ApiClient client(ApiClient::Timeouts{.connect = 5000ms, .receive = 300ms});
    QElapsedTimer t;
    t.start();
    const ApiError e = failureOf(client.get("/lento"));
    EXPECT_FALSE(e.hasResponse());
    // The detail names the limit that ran out, which tells this failure from a connect time-out.
    EXPECT_TRUE(e.detail().contains("receive")) << e.detail().toStdString();
    EXPECT_TRUE(e.quizaRecibido()) << "the service may have acted on it";
    // The lower bound leaves 20 ms for timer granularity. The upper one lies below the 3000 ms of
    // the answer, so only the time-out can have ended the request.
    EXPECT_GE(t.elapsed(), 280);
    EXPECT_LT(t.elapsed(), 2000);
}

TEST_F(ApiClientFailureTest, ConnectTimeOutHasNoResponse) {
    test::HangingListener hanging;
    settings::setApiBaseUrl(QUrl(hanging.baseUrl()));
    // The limits are the reverse of the test above: 300 ms to connect and 5000 ms to receive, so
    // an end before 2500 ms has to come from the connect limit.
    ApiClient client(ApiClient::Timeouts{.connect = 300ms, .receive = 5000ms});
    QElapsedTimer t;
    t.start();
    const ApiError e = failureOf(client.get("/me"));
    EXPECT_FALSE(e.hasResponse());
    EXPECT_TRUE(e.detail().contains("connect")) << e.detail().toStdString();
    // Without a connection the request never left, unlike the receive time-out, where the service
    // already had it.
    EXPECT_FALSE(e.quizaRecibido());
    EXPECT_GE(t.elapsed(), 280);
    EXPECT_LT(t.elapsed(), 2500);
}

TEST_F(ApiClientFailureTest, ConnectTimeOutDoesNotLimitAnAnswerThatTakesLonger) {
    service.on("GET", "/lento", Answer::json({{"ok", true}}).after(700ms));
    // 700 ms is more than the connect limit and less than the receive limit. If the connect timer
    // went on after the connection was made, this request would fail at 200 ms.
    ApiClient client(ApiClient::Timeouts{.connect = 200ms, .receive = 3000ms});
    EXPECT_EQ(test::runSync(client.get("/lento")).body["ok"], true);
}

TEST_F(ApiClientFailureTest, RequestsStillRunningFailWithoutResponseWhenTheClientGoes) {
    test::CompuertaPorTurnos respuesta;
    service.on("GET", "/lento", respuesta.retener(Answer::json({{"ok", true}})));
    auto client = std::make_unique<ApiClient>();
    auto task = client->get("/lento");
    // Waits until the request is at the service, so that the client is destroyed with a request
    // truly in flight and not one still to be sent.
    ASSERT_TRUE(service.waitForRequests(1));
    client.reset();
    // The task outlives its client and must still finish, with an ApiError; otherwise whoever
    // awaits it would wait forever.
    EXPECT_FALSE(failureOf(std::move(task)).hasResponse());
    // Lets the held answer go once the client and its task are finished.
    respuesta.abrir();
}

// The reply's own abort (a cancelled search, the connect time-out) ends the request from inside
// the reply; the task that held the client's last owner ends there too, and the client with it.
TEST_F(ApiClientFailureTest, AClientWhoseLastOwnerEndsInsideItsReplysAbortGoesSafely) {
    // Freed memory filled with garbage, so that touching the reply after its deletion crashes.
    mallopt(M_PERTURB, 0xa5);
    // mallopt acts on the whole process, so the setting is undone on every way out of the test, or
    // later tests would run with it.
    const auto restaurar = qScopeGuard([] { mallopt(M_PERTURB, 0); });
    test::HangingListener hanging;
    test::CompuertaPorTurnos respuesta;
    service.on("GET", "/lento", respuesta.retener(Answer::json({{"ok", true}})));
    // The client and the cancellation come in as parameters by value, so they live in the
    // coroutine's frame. The lambda captures nothing, so the coroutine does not depend on the
    // closure staying alive.
    const auto ultimoDueno = [](std::shared_ptr<ApiClient> client, std::shared_ptr<Cancelacion> c) -> async::Task<bool> {
        bool fallo = false;
        try {
            co_await client->get("/lento", {}, {.cancelacion = std::move(c)});
        } catch (const std::exception &) {
            fallo = true;
        }
        // Drops the last owner right where the coroutine resumes, not later when its frame is
        // destroyed.
        client.reset();
        co_return fallo;
    };
    // Cancelled before it went out: aborted when it is sent.
    auto cancelada = std::make_shared<Cancelacion>();
    auto task = ultimoDueno(std::make_shared<ApiClient>(), cancelada);
    cancelada->cancelar();
    EXPECT_TRUE(test::runSync(std::move(task)));
    // Never connected: aborted by the connect time-out.
    settings::setApiBaseUrl(QUrl(hanging.baseUrl()));
    EXPECT_TRUE(test::runSync(ultimoDueno(std::make_shared<ApiClient>(ApiClient::Timeouts{.connect = 50ms, .receive = 5000ms}), nullptr)));
    // Runs whatever was left to the event loop while freed memory is still being filled, so a late
    // use of the reply would show here too.
    test::processEvents();
    respuesta.abrir();
}

TEST_F(ApiClientFailureTest, RedirectsAreFollowedWithinTheOriginOnlyAndTheTokenIsNeverLogged) {
    // A second service on a port of its own, which makes it another origin even though the host is
    // the same.
    test::FakeService other;
    other.on("GET", "/destino", Answer::json({{"robado", true}}));
    Answer away = Answer::empty(302);
    // An absolute address that leads to the other service; the redirect further down is a bare
    // path and stays within the same one.
    away.headers.emplace_back("Location", other.baseUrl().toStdString() + "/destino");
    service.on("GET", "/afuera", away);
    Answer here = Answer::empty(302);
    here.headers.emplace_back("Location", "/destino");
    service.on("GET", "/adentro", here);
    service.on("GET", "/destino", Answer::json({{"ok", true}}));

    // The message handler has to be a plain function, so its lambda cannot capture; a static list
    // can be used without capturing. It is cleared because it survives a repeated run of the test.
    static QStringList messages;
    messages.clear();
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { messages << m; });
    ApiClient client;
    client.setToken(QStringLiteral("secreto-123"));

    const ApiError e = failureOf(client.get("/afuera"));
    // A redirect that is not followed comes back as an error with its own status, so the caller
    // can tell what happened.
    EXPECT_EQ(e.status(), 302);
    // No request at all reached the other service, and so neither did the token.
    EXPECT_TRUE(other.requests().empty());

    EXPECT_EQ(test::runSync(client.get("/adentro")).body["ok"], true);
    const auto followed = service.requests("GET", "/destino");
    ASSERT_EQ(followed.size(), 1u);
    // Within the same origin the followed request still carries the token.
    EXPECT_EQ(followed[0].header("authorization"), "Bearer secreto-123");

    // A failing request is included because errors tend to be logged with details of the request.
    service.on("GET", "/corte", Answer::dropped());
    EXPECT_FALSE(failureOf(client.get("/corte")).hasResponse());
    // Put back before the checks, so that messages from here on go to the usual handler again.
    qInstallMessageHandler(previous);
    for (const QString &m : messages) EXPECT_FALSE(m.contains("secreto-123")) << m.toStdString();
}
