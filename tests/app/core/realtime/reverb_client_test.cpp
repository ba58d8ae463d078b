// The realtime client against a real WebSocket server on loopback speaking the Pusher protocol,
// with the channel authorisation of the fake service.
#include "core/realtime/reverb_client.h"

#include "app_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/config/settings.h"
#include "app/core/network/hanging_listener.h"
#include "fake_pusher_server.h"
#include "fake_timers.h"

#include <QtGlobal>

using namespace std::chrono_literals;
using test::Answer;

// The developer output written while it lives.
class ReverbLogCapture {
public:
    // Replaces the process-wide Qt handler and remembers the old one for the destructor. Messages
    // are not passed on, so they do not reach the usual output meanwhile.
    ReverbLogCapture() { previous_ = qInstallMessageHandler(&ReverbLogCapture::handle); }
    ~ReverbLogCapture() { qInstallMessageHandler(previous_); }
    // The handler is a plain function without an object, so the list is static. It therefore
    // outlives each capture and has to be cleared between tests.
    static QStringList &lines() {
        static QStringList all;
        return all;
    }
    static bool has(const QString &line) { return lines().contains(line); }
    // Finds text anywhere in a line, which suits checks that something was never written; has()
    // needs the whole line.
    static bool anyContains(const QString &text) {
        return std::any_of(lines().begin(), lines().end(), [&](const QString &l) { return l.contains(text); });
    }
    static int countStartingWith(const QString &prefix) {
        return int(std::count_if(lines().begin(), lines().end(), [&](const QString &l) { return l.startsWith(prefix); }));
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message) { lines() << message; }
    QtMessageHandler previous_;
};

namespace {
// A distinctive value, so that a search of the log for it cannot match by accident.
const QString kToken = QStringLiteral("tok-secreto-123");
// The channel name is a fixed prefix plus the session, here "S1".
const QString kCanalS1 = QStringLiteral("private-sesion-pos.S1");
} // namespace

class ReverbClientTest : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The list is shared by all tests, so lines of the previous one would otherwise be counted
        // here.
        ReverbLogCapture::lines().clear();
        // The default answer, with valid signatures; tests of refused or late authorisation
        // register another one for the same route.
        test::serveChannelAuth(service);
    }

    // Connects `client` to `sesion`, collecting its codes into `into`.
    void conectar(ReverbClient &client, const QString &sesion, QStringList &into) {
        // Returns once the connect call completes, which says nothing about the subscription yet.
        // The callback holds a reference to `into`, so the list must be alive whenever a code is
        // delivered.
        test::runSync(client.conectarASesion([&into](const QString &c) { into << c; }, sesion, kToken));
    }

    // Connects `client` to "S1" and waits until the server has its subscription.
    test::FakePusherServer::Connection &conectarYSuscribir(ReverbClient &client, QStringList &into) {
        // Dropped connections stay in the list, so the wait is for one more than there were and
        // cannot be satisfied by an old one.
        const size_t before = pusher.connections().size();
        conectar(client, "S1", into);
        // Throws because ASSERT macros only work in functions returning void, and going on would
        // let latest() read an empty list.
        if (!pusher.waitForConnections(before + 1)) throw std::runtime_error("the client did not connect");
        auto &c = pusher.latest();
        EXPECT_TRUE(pusher.waitForSubscription(c, kCanalS1));
        return c;
    }

    test::FakeTimers timers;
    // Declared after `timers`, which it refers to, and so ended before it. With it, the client's
    // delays pass only through timers.advance(), while socket traffic still takes real time and
    // has to be waited for.
    test::FakeTimersScope timersScope{timers};
    test::FakePusherServer pusher;
    // Declared last, so capturing starts once the other fakes of this class exist and ends before
    // they are destroyed.
    ReverbLogCapture logs;
};

TEST_F(ReverbClientTest, SubscribesWithTheServiceSignatureAndDeliversCodesInOrder) {
    ReverbClient client(pusher.target());
    QStringList codes;
    auto &c = conectarYSuscribir(client, codes);

    EXPECT_EQ(c.url.path(), "/app/" + settings::realtimeAppKey());
    EXPECT_EQ(c.url.query(), "client=velmora-desktop&version=1.0&protocol=7");

    const auto auths = service.requests("POST", "/broadcasting/auth");
    ASSERT_EQ(auths.size(), 1u);
    EXPECT_EQ(auths[0].header("authorization"), "Bearer " + kToken.toStdString());
    EXPECT_EQ(auths[0].header("accept"), "application/json");
    EXPECT_EQ(auths[0].header("content-type"), "application/x-www-form-urlencoded");
    // For the first connection this reads "socket_id=1.4001&channel_name=private-sesion-pos.S1".
    // Dots and hyphens need no escaping in a form, so plain text can be compared.
    EXPECT_EQ(auths[0].body, "socket_id=" + c.socketId.toStdString() + "&channel_name=private-sesion-pos.S1");
    const auto subscribe = pusher.received(c, "pusher:subscribe");
    // Exactly one subscription, matching the single authorisation request above.
    ASSERT_EQ(subscribe.size(), 1u);
    EXPECT_EQ(subscribe[0]["data"]["channel"], "private-sesion-pos.S1");

    pusher.sendEvent("codigo.escaneado", kCanalS1, {{"codigo", "7790001112223"}});
    pusher.sendEvent("codigo.escaneado", kCanalS1, {{"codigo", "ABC-1"}});
    ASSERT_TRUE(test::waitUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes, QStringList({"7790001112223", "ABC-1"}));

    EXPECT_TRUE(ReverbLogCapture::has("ReverbClient: connect() completó para sesión S1"));
    EXPECT_TRUE(ReverbLogCapture::has("ReverbClient: conexión establecida, suscribiendo al canal S1"));
    EXPECT_TRUE(ReverbLogCapture::has("ReverbClient: evento recibido: {\"codigo\":\"7790001112223\"}"));
    // Event data may be logged, but the bearer token and the channel signature are credentials and
    // must not be.
    EXPECT_FALSE(ReverbLogCapture::anyContains(kToken));
    EXPECT_FALSE(ReverbLogCapture::anyContains(test::pusherSignature(c.socketId, kCanalS1)));
    EXPECT_FALSE(ReverbLogCapture::anyContains("error de conexión"));
    // `codes` is declared after `client` and so destroyed first; disconnecting here ends delivery
    // while the list still exists.
    test::runSync(client.desconectar());
}

TEST_F(ReverbClientTest, OnlyNonEmptyTextCodesOfItsEventAndChannelReachTheOwner) {
    ReverbClient client(pusher.target());
    QStringList codes;
    conectarYSuscribir(client, codes);

    struct Sent {
        const char *event;
        QString channel;
        const char *frameData; // the "data" member exactly as framed
    };
    // Nearly every row breaks one condition: empty, absent, numeric or null code, data that is no
    // object, another event, another channel, no channel. Only OBJETO and FIN are valid: data may
    // come as an object instead of text, and extra members are ignored.
    const Sent sent[] = {
        {"codigo.escaneado", kCanalS1, R"("{\"codigo\":\"\"}")"},
        {"codigo.escaneado", kCanalS1, R"("{}")"},
        {"codigo.escaneado", kCanalS1, R"("{\"codigo\":123}")"},
        {"codigo.escaneado", kCanalS1, R"("{\"codigo\":null}")"},
        {"codigo.escaneado", kCanalS1, R"("\"779\"")"},
        {"codigo.escaneado", kCanalS1, R"("[\"779\"]")"},
        {"codigo.escaneado", kCanalS1, R"("no es json")"},
        {"codigo.escaneado", kCanalS1, "null"},
        {"otro.evento", kCanalS1, R"("{\"codigo\":\"OTRO\"}")"},
        {"codigo.escaneado", "private-sesion-pos.S2", R"("{\"codigo\":\"AJENO\"}")"},
        {"codigo.escaneado", "", R"("{\"codigo\":\"SIN-CANAL\"}")"},
        {"codigo.escaneado", kCanalS1, R"({"codigo":"OBJETO"})"}, // data sent as an object
        {"codigo.escaneado", kCanalS1, R"("{\"codigo\":\"FIN\",\"extra\":1}")"},
    };
    // Frames are put together as text because sendEvent() would always encode the data correctly.
    // The row with an empty channel gets no "channel" member at all.
    for (const auto &s : sent) {
        QString frame = QStringLiteral("{\"event\":\"%1\",").arg(s.event);
        if (!s.channel.isEmpty()) frame += QStringLiteral("\"channel\":\"%1\",").arg(s.channel);
        pusher.sendRaw(frame + QStringLiteral("\"data\":") + QString::fromUtf8(s.frameData) + "}");
    }
    // Neither broken JSON nor an event that is not text may end the connection; the valid event
    // after them proves that it survived.
    pusher.sendRaw("{{{ no es un mensaje");
    pusher.sendRaw(R"({"event":5})");
    pusher.sendEvent("codigo.escaneado", kCanalS1, {{"codigo", "ULTIMO"}});

    // Frames of one connection arrive in order, so once ULTIMO is here everything sent before it
    // has been handled and the exact lists can be compared.
    ASSERT_TRUE(test::waitUntil([&] { return codes.contains("ULTIMO"); }));
    // Eleven frames carry both this event name and this channel: ten of the thirteen rows, plus
    // ULTIMO. Being logged does not mean being delivered, as only three of them are.
    EXPECT_EQ(codes, QStringList({"OBJETO", "FIN", "ULTIMO"}));
    // Every event of the channel is logged; data that is no object reads null.
    EXPECT_EQ(ReverbLogCapture::countStartingWith("ReverbClient: evento recibido: "), 11);
    // The four are the quoted string, the array, the text that is not JSON and the bare null.
    EXPECT_EQ(ReverbLogCapture::lines().count("ReverbClient: evento recibido: null"), 4);
    test::runSync(client.desconectar());
}

TEST_F(ReverbClientTest, AnswersPingsPingsAQuietServerAndReconnectsWhenThePongNeverComes) {
    // Must be set before the client connects, because it is told to the client in the greeting.
    pusher.activityTimeout = 20; // shorter than the client's own: the server's applies
    ReverbClient client(pusher.target());
    QStringList codes;
    auto &first = conectarYSuscribir(client, codes);

    pusher.sendRaw(R"({"event":"pusher:ping","data":"{}"})");
    ASSERT_TRUE(pusher.waitForMessage(first, "pusher:pong"));

    // 20 s quiet: a ping; its pong re-arms the quiet timer and keeps the connection.
    timers.advance(20s);
    ASSERT_TRUE(pusher.waitForMessage(first, "pusher:ping"));
    // Waits for the client to have handled the pong: a single 20 s timer means that the 30 s pong
    // wait is gone and the quiet timer runs again. Advancing earlier would race with the real
    // socket.
    ASSERT_TRUE(test::waitUntil([&] { return timers.pending() == std::vector<std::chrono::milliseconds>({20000ms}); }));
    EXPECT_TRUE(first.open);

    // Unanswered: after the 30 s pong wait the connection is dropped and made again.
    pusher.answerPings = false;
    timers.advance(20s);
    // The first ping is still in the record, so the second one is asked for by count.
    ASSERT_TRUE(pusher.waitForMessage(first, "pusher:ping", 2));
    timers.advance(30s);
    // Checked without waiting: the pong timeout is logged while the fake time advances, with no
    // need for the network.
    EXPECT_TRUE(ReverbLogCapture::anyContains("ReverbClient: error de conexión: sin respuesta al ping"));
    // The first reconnection delay, 1 s, starts when the connection is given up.
    timers.advance(1s);
    ASSERT_TRUE(pusher.waitForConnections(2));
    ASSERT_TRUE(pusher.waitForSubscription(pusher.latest(), kCanalS1));
    // The server learns of the closure through its own socket, so this may arrive later than the
    // new connection.
    EXPECT_TRUE(test::waitUntil([&] { return !first.open; }));
    EXPECT_EQ(pusher.connections().size(), 2u);
    test::runSync(client.desconectar());
}

TEST_F(ReverbClientTest, FailedAttemptsAndDropsAreRetriedAndTheChannelIsSubscribedAgain) {
    // The port number is kept after stop(), so target() still points at it and the attempt is
    // refused.
    pusher.stop(); // nothing listens on the port yet
    ReverbClient client(pusher.target());
    QStringList codes;
    conectar(client, "S1", codes); // completes although the attempt failed
    EXPECT_EQ(ReverbLogCapture::countStartingWith("ReverbClient: error de conexión: "), 1);
    EXPECT_TRUE(ReverbLogCapture::has("ReverbClient: connect() completó para sesión S1"));

    // The delay doubles while the server stays away.
    EXPECT_EQ(timers.pending(), std::vector<std::chrono::milliseconds>({1000ms}));
    timers.advance(1s);
    // The timer only starts the second attempt; its failure comes from the real network and has to
    // be awaited before the next delay can be read.
    ASSERT_TRUE(test::waitUntil([] { return ReverbLogCapture::countStartingWith("ReverbClient: error de conexión: ") == 2; }));
    EXPECT_EQ(timers.pending(), std::vector<std::chrono::milliseconds>({2000ms}));

    // Takes the same port again, the only one the client knows.
    ASSERT_TRUE(pusher.listen());
    timers.advance(2s);
    ASSERT_TRUE(pusher.waitForConnections(1));
    ASSERT_TRUE(pusher.waitForSubscription(pusher.latest(), kCanalS1));

    // The network drops: logged, connected again after the first delay, subscribed with the new
    // socket's signature, and codes arrive again without the owner doing anything.
    pusher.dropAll();
    // The third error line: two failed attempts and now the drop.
    ASSERT_TRUE(test::waitUntil([] { return ReverbLogCapture::countStartingWith("ReverbClient: error de conexión: ") == 3; }));
    // One second is enough because the successful connection reset the delay; it does not carry on
    // from the 2 s reached before.
    timers.advance(1s);
    ASSERT_TRUE(pusher.waitForConnections(2));
    auto &second = pusher.latest();
    ASSERT_TRUE(pusher.waitForSubscription(second, kCanalS1));
    // The newest request must name the new socket id. Reusing the earlier signature would fail the
    // server's check, as it covers the old id.
    EXPECT_EQ(service.requests("POST", "/broadcasting/auth").back().body,
              "socket_id=" + second.socketId.toStdString() + "&channel_name=private-sesion-pos.S1");
    pusher.sendEvent("codigo.escaneado", kCanalS1, {{"codigo", "DESPUES"}});
    ASSERT_TRUE(test::waitUntil([&] { return !codes.isEmpty(); }));
    EXPECT_EQ(codes, QStringList({"DESPUES"}));
    // One line for each established connection; the two failed attempts write none.
    EXPECT_EQ(ReverbLogCapture::lines().count("ReverbClient: conexión establecida, suscribiendo al canal S1"), 2);
    test::runSync(client.desconectar());
}

TEST_F(ReverbClientTest, ARefusedAuthorisationLeavesTheChannelUnsubscribedSilently) {
    // The 201 row carries a textual "auth" and is still refused, so the status has to be 200. The
    // last row is a request cut off without any answer.
    const std::pair<const char *, Answer> answers[] = {
        {"403", Answer::json(403, {{"message", "No autorizado"}})},
        {"500", Answer::json(500, {{"message", "Error"}})},
        {"201 with auth", Answer::json(201, {{"auth", "fakekey:x"}})},
        {"auth not text", Answer::json({{"auth", 5}})},
        {"no auth", Answer::json({{"channel_data", "x"}})},
        {"not json", Answer::text(200, "ok")},
        {"no answer", Answer::dropped()},
    };
    for (const auto &[name, answer] : answers) {
        SCOPED_TRACE(name);
        service.on("POST", "/broadcasting/auth", answer);
        // Without this, the wait below would be satisfied at once by the request of the previous
        // row.
        service.clearRequests();
        ReverbLogCapture::lines().clear();
        ReverbClient client(pusher.target());
        QStringList codes;
        conectar(client, "S1", codes);
        ASSERT_TRUE(service.waitForRequests(1));
        // There is a connection by now: the client can only ask for authorisation with the socket
        // id from its greeting.
        auto &c = pusher.latest();
        // Here the timeout is the expected outcome, so each row spends the full 200 ms of real
        // time. Received frames are recorded even when refused, so a subscription with a bad
        // signature would show up too.
        EXPECT_FALSE(test::waitUntil([&] { return !pusher.received(c, "pusher:subscribe").empty(); }, 200ms));
        QStringList lines = ReverbLogCapture::lines();
        // The connect call and the greeting finish independently, so the two lines can come in
        // either order. Comparing the whole list also proves that no error was logged.
        lines.sort();
        EXPECT_EQ(lines, QStringList({"ReverbClient: conexión establecida, suscribiendo al canal S1",
                                      "ReverbClient: connect() completó para sesión S1"}));
        test::runSync(client.desconectar());
    }
}

TEST_F(ReverbClientTest, DisconnectReleasesEverythingAndTheClientCanJoinAnotherSession) {
    ReverbClient client(pusher.target());
    // Disconnecting must complete without a connection, and again when repeated.
    test::runSync(client.desconectar()); // before any connection
    test::runSync(client.desconectar());

    QStringList first, second;
    auto &c1 = conectarYSuscribir(client, first);
    test::runSync(client.desconectar());
    test::runSync(client.desconectar());
    ASSERT_TRUE(test::waitUntil([&] { return !c1.open; }));
    // Far beyond the first retry delay of 1 s and the 30 s activity timeout, so a timer left
    // behind by the disconnect would fire here.
    timers.advance(120s);
    EXPECT_EQ(pusher.connections().size(), 1u); // no reconnection after a disconnect
    EXPECT_FALSE(ReverbLogCapture::anyContains("error de conexión"));

    conectar(client, "S2", second);
    ASSERT_TRUE(pusher.waitForConnections(2));
    auto &c2 = pusher.latest();
    ASSERT_TRUE(pusher.waitForSubscription(c2, "private-sesion-pos.S2"));
    pusher.sendEvent("codigo.escaneado", "private-sesion-pos.S2", {{"codigo", "NUEVO"}});
    ASSERT_TRUE(test::waitUntil([&] { return !second.isEmpty(); }));
    EXPECT_EQ(second, QStringList({"NUEVO"}));
    // The callback given for the first session must not receive codes of the second.
    EXPECT_TRUE(first.isEmpty());

    // Connecting again while connected releases the earlier connection first.
    QStringList third;
    // No disconnect in between: the client itself has to close the connection of "S2".
    conectar(client, "S3", third);
    ASSERT_TRUE(pusher.waitForConnections(3));
    ASSERT_TRUE(test::waitUntil([&] { return !c2.open; }));
    // Three connections were made in all, and only the newest is still open.
    EXPECT_EQ(pusher.openCount(), 1);
    test::runSync(client.desconectar());
}

TEST_F(ReverbClientTest, DisconnectingWhileTheServiceAuthorisesNeverSubscribes) {
    test::CompuertaPorTurnos autorizacion;
    // Holds the answer back until abrir(), so the disconnect can be placed between the client's
    // request and the service's reply.
    service.on("POST", "/broadcasting/auth", autorizacion.retener(Answer::json({{"auth", "fakekey:tarde"}})));
    ReverbClient client(pusher.target());
    QStringList codes;
    conectar(client, "S1", codes);
    ASSERT_TRUE(service.waitForRequests(1));
    auto &c = pusher.latest();
    test::runSync(client.desconectar());
    autorizacion.abrir();
    // The late answer carries an "auth" text, so a client that still acted on it would send a
    // subscription, and the server would record it even with this invalid signature.
    EXPECT_FALSE(test::waitUntil([&] { return !pusher.received(c, "pusher:subscribe").empty(); }, 500ms));
    EXPECT_FALSE(ReverbLogCapture::anyContains("error de conexión"));
}

TEST_F(ReverbClientTest, AnOwnerReleasingTheClientOnItsFirstCodeGetsNoOther) {
    // The remote scan closes its dialog, and with it the client, on the first code.
    auto client = std::make_unique<ReverbClient>(pusher.target());
    QStringList codes;
    test::runSync(client->conectarASesion(
        [&](const QString &c) {
            codes << c;
            // Comes last in the callback: from here on the client that is calling it no longer
            // exists, so nothing after it may use `c` or the client.
            client.reset();
        },
        "S1", kToken));
    ASSERT_TRUE(pusher.waitForConnections(1));
    ASSERT_TRUE(pusher.waitForSubscription(pusher.latest(), kCanalS1));

    pusher.sendEvent("codigo.escaneado", kCanalS1, {{"codigo", "PRIMERO"}});
    // Sent before the event loop runs again, so the second code can already be on its way when the
    // first destroys the client.
    pusher.sendEvent("codigo.escaneado", kCanalS1, {{"codigo", "SEGUNDO"}});
    ASSERT_TRUE(test::waitUntil([&] { return pusher.openCount() == 0; }));
    // A further turn of the event loop, so that a code still queued after the closure would show
    // up.
    test::processEvents();
    EXPECT_EQ(codes, QStringList({"PRIMERO"}));
    EXPECT_FALSE(ReverbLogCapture::anyContains("error de conexión"));
}

TEST_F(ReverbClientTest, ADestroyedClientEndsItsConnectionAndItsPendingConnect) {
    test::HangingListener hanging; // the handshake never completes
    const QUrl hangingUrl(hanging.baseUrl());
    // Declared outside the block, because the pending connect may report its end only after the
    // client is gone.
    bool ended = false;
    {
        ReverbClient client(RealtimeConfig{"ws", "127.0.0.1", hangingUrl.port()});
        // Not run with runSync(), which would wait for a handshake that never completes. The error
        // argument is ignored: what matters is that the operation ends, not how.
        async::whenDone(client.conectarASesion([](const QString &) {}, "S1", kToken),
                        [&ended](std::exception_ptr) { ended = true; });
        test::processEvents();
        EXPECT_FALSE(ended);
    }
    EXPECT_TRUE(test::waitUntil([&] { return ended; }));

    {
        ReverbClient client(pusher.target());
        QStringList codes;
        conectar(client, "S1", codes);
        // No disconnect follows; leaving the block destroys the client, and that alone must close
        // the connection the server sees.
        ASSERT_TRUE(pusher.waitForConnections(1));
    }
    EXPECT_TRUE(test::waitUntil([&] { return pusher.openCount() == 0; }));
}

TEST_F(ReverbClientTest, ABaseUrlWithoutHostFailsToConnect) {
    // A file URL has no host. The client below is built without a target, so it depends on this
    // setting, and the failure has to reach the caller as an exception instead of starting
    // retries.
    settings::setApiBaseUrl(QUrl("file:///tmp/x"));
    ReverbClient client;
    QStringList codes;
    EXPECT_THROW(conectar(client, "S1", codes), std::invalid_argument);
}
