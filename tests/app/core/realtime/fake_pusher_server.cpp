/*
 * Accepts WebSocket connections, greets each with its own socket id and answers pings and
 * subscriptions as frames arrive. Tests push frames out through the send functions and follow the
 * other direction through the wait functions, which poll the records that the socket callbacks
 * fill in. A record is kept until the server is destroyed, even after its connection drops, so
 * references to it stay valid and counts include past connections. The HTTP authorisation and the
 * subscription check share one signature function, so a client passes only by forwarding what the
 * service gave it for the current socket.
 */
#include "fake_pusher_server.h"

#include "fake_service.h"
#include "run_sync.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

namespace test {
namespace {

void sendJson(QWebSocket *socket, const OrderedJson &message) {
    socket->sendTextMessage(QString::fromStdString(message.dump()));
}

// Without a channel the member is left out altogether, as in the greeting, pongs and errors, which
// concern the connection and not a channel.
OrderedJson pusherFrame(const char *event, const OrderedJson &data, const QString &channel = {}) {
    OrderedJson m;
    m["event"] = event;
    if (!channel.isEmpty()) m["channel"] = channel;
    m["data"] = data.dump(); // the protocol sends data as JSON text
    return m;
}

} // namespace

// The signed text joins both values, for example "1.4001:private-sesion-pos.S1", so a signature is
// good for one connection only and a client must ask again after reconnecting.
QString pusherSignature(const QString &socketId, const QString &channel) {
    const QByteArray mac = QMessageAuthenticationCode::hash((socketId + QLatin1Char(':') + channel).toUtf8(),
                                                            "fake-secret", QCryptographicHash::Sha256);
    return QStringLiteral("fakekey:") + QString::fromLatin1(mac.toHex());
}

void serveChannelAuth(FakeService &service) {
    service.on("POST", "/broadcasting/auth", FakeService::Handler([](const RecordedRequest &r) {
        // The body is a URL-encoded form, which has the syntax of a query string. Full decoding
        // matters because the signature covers the plain names, not their escaped form.
        const QUrlQuery form(QString::fromStdString(r.body));
        const QString socketId = form.queryItemValue(QStringLiteral("socket_id"), QUrl::FullyDecoded);
        const QString channel = form.queryItemValue(QStringLiteral("channel_name"), QUrl::FullyDecoded);
        return Answer::json({{"auth", pusherSignature(socketId, channel).toStdString()}});
    }));
}

FakePusherServer::FakePusherServer()
    : server_(std::make_unique<QWebSocketServer>(QStringLiteral("fake"), QWebSocketServer::NonSecureMode)) {
    QObject::connect(server_.get(), &QWebSocketServer::newConnection, server_.get(), [this] { onConnection(); });
    listen();
}

// The server does not own the sockets it hands out, so they are deleted here. This happens while
// the records still exist, because the `disconnected` handlers write to them.
FakePusherServer::~FakePusherServer() {
    stop();
    for (auto &c : connections_) delete c->socket;
}

bool FakePusherServer::listen() {
    // The first call passes port 0 and the system picks one. Later calls pass the remembered port,
    // so a client that keeps retrying the old address finds the server again.
    if (!server_->listen(QHostAddress::LocalHost, quint16(port_))) return false;
    port_ = server_->serverPort();
    return true;
}

void FakePusherServer::stop() {
    server_->close();
    // Closing the server only ends listening; connections already accepted have to be cut
    // separately.
    dropAll();
}

int FakePusherServer::openCount() const {
    int n = 0;
    for (auto &c : connections_) n += c->open ? 1 : 0;
    return n;
}

std::vector<Json> FakePusherServer::received(const Connection &c, const char *event) const {
    std::vector<Json> out;
    for (const Json &m : c.received)
        if (m.value("event", std::string()) == event) out.push_back(m);
    return out;
}

bool FakePusherServer::waitForConnections(size_t count) {
    // Counts every connection ever accepted, including dropped ones: to wait for a reconnection
    // after the first, ask for 2.
    return waitUntil([&] { return connections_.size() >= count && !connections_.back()->socketId.isEmpty(); });
}

bool FakePusherServer::waitForSubscription(const Connection &c, const QString &channel) {
    // A channel is listed only after its signature was accepted, so a refused subscription makes
    // this time out.
    return waitUntil([&] { return c.subscribed.contains(channel); });
}

bool FakePusherServer::waitForMessage(const Connection &c, const char *event, size_t count) {
    return waitUntil([&] { return received(c, event).size() >= count; });
}

// Needs at least one accepted connection, since latest() takes the last record without checking.
// The channel need not be subscribed, which lets tests send events for foreign channels.
void FakePusherServer::sendEvent(const QString &event, const QString &channel, const Json &data) {
    OrderedJson m;
    m["event"] = event;
    m["channel"] = channel;
    m["data"] = data.dump();
    sendJson(latest().socket, m);
}

void FakePusherServer::sendRaw(const QString &text) { latest().socket->sendTextMessage(text); }

void FakePusherServer::dropAll() {
    for (auto &c : connections_) {
        if (!c->open) continue;
        // Marked closed here and not only by the `disconnected` handler, so openCount() is right
        // as soon as this returns.
        c->open = false;
        c->socket->abort();
    }
}

void FakePusherServer::onConnection() {
    // Several clients may be waiting when the signal arrives, so the queue is emptied until it
    // gives null.
    while (QWebSocket *socket = server_->nextPendingConnection()) {
        auto c = std::make_unique<Connection>();
        c->socket = socket;
        c->url = socket->requestUrl();
        const int n = nextSocket_++;
        // The first connection gets "1.4001" and the second "2.4002"; no two share an id, so a
        // signature from an earlier connection fails.
        c->socketId = QStringLiteral("%1.%2").arg(n).arg(4000 + n);
        // Taken before the move. The record lives on the heap, so this pointer stays valid when
        // the vector grows, and the handlers below can hold it.
        Connection *raw = c.get();
        connections_.push_back(std::move(c));
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                         [this, raw](const QString &text) { onMessage(*raw, text); });
        QObject::connect(socket, &QWebSocket::disconnected, socket, [raw] { raw->open = false; });
        OrderedJson data;
        data["socket_id"] = raw->socketId;
        data["activity_timeout"] = activityTimeout;
        sendJson(socket, pusherFrame("pusher:connection_established", data));
    }
}

void FakePusherServer::onMessage(Connection &c, const QString &text) {
    const Json m = json::parse(text.toUtf8());
    // Recorded before it is judged, so received() also shows refused subscriptions and unanswered
    // pings.
    c.received.push_back(m);
    const std::string event = m.value("event", std::string());
    if (event == "pusher:ping" && answerPings) {
        sendJson(c.socket, pusherFrame("pusher:pong", OrderedJson::object()));
    } else if (event == "pusher:subscribe") {
        // The client sends `data` of a subscription as a JSON object, unlike the text form used in
        // the frames sent from here.
        const QString channel = QString::fromStdString(m["data"].value("channel", std::string()));
        const QString auth = QString::fromStdString(m["data"].value("auth", std::string()));
        // Recomputed with this connection's own id. On a mismatch the client gets an error frame
        // and the channel stays out of `subscribed`, but the connection stays open.
        if (auth == pusherSignature(c.socketId, channel)) {
            c.subscribed << channel;
            sendJson(c.socket, pusherFrame("pusher_internal:subscription_succeeded", OrderedJson::object(), channel));
        } else {
            OrderedJson error;
            error["message"] = "Invalid signature";
            error["code"] = 4009;
            sendJson(c.socket, pusherFrame("pusher:error", error));
        }
    }
}

} // namespace test
