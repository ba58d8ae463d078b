/*
 * Keeps at most one QWebSocket in use and feeds its signals and four timers into one cycle.
 * connect() or a retry opens a socket, the server's greeting supplies the socket id, and each
 * incoming message pushes back the quiet timer. A socket error, a close, a time-out or a missing
 * id ends in fail(), which drops the socket before telling the handler, so reconnect() can be
 * called from there. closed_ stops that cycle, and attempt_ ties the latest connect() to its
 * outcome.
 */
#include "core/realtime/pusher_client.h"

#include <QWebSocket>

#include <algorithm>

namespace {

OrderedJson pusherProtocolMessage(const char *event) {
    OrderedJson message;
    message["event"] = event;
    message["data"] = OrderedJson::object();
    return message;
}

// "data" is JSON text in the protocol; some servers send the object itself.
Json pusherDecodeData(const Json &data) {
    if (!data.is_string()) return data;
    try {
        return json::parse(QByteArray::fromStdString(data.get<std::string>()));
    } catch (const std::exception &) {
        // Text that is not JSON stays the string received, so the event still reaches its
        // listeners.
        return data;
    }
}

QString pusherCloseText(const QWebSocket &socket) {
    // Code 1000 without a reason gives "conexión cerrada (1000)"; a reason follows the code after
    // a colon.
    QString text = QStringLiteral("conexión cerrada (%1").arg(int(socket.closeCode()));
    if (!socket.closeReason().isEmpty()) text += QStringLiteral(": ") + socket.closeReason();
    return text + QLatin1Char(')');
}

} // namespace

// Shared by the client and the waiting connect(), so it outlives either one. `done` records an end
// that came before anybody waited.
struct PusherClient::Attempt {
    bool done = false;
    async::Waiters waiters;
};

PusherClient::PusherClient(QUrl url, Timing timing)
    : url_(std::move(url)), timing_(timing), activity_(timing.activityTimeout),
      nextDelay_(timing.reconnectDelay) {}

PusherClient::~PusherClient() {
    closed_ = true;
    finishAttempt();
    dropSocket();
}

async::Task<void> PusherClient::connect() {
    auto attempt = std::make_shared<Attempt>();
    // Completes an earlier connect() that still waits. It must come before attempt_ is replaced,
    // or it would end the new attempt instead.
    finishAttempt();
    attempt_ = attempt;
    closed_ = false;
    retryTimer_.reset();
    openSocket();
    // Only the attempt is used from here on: the client may be gone when it ends.
    if (!attempt->done) {
        auto ended = attempt->waiters.wait();
        co_await ended;
    }
}

void PusherClient::reconnect() {
    if (closed_) return;
    dropSocket();
    retryTimer_ = async::singleShot(nextDelay_, [this] { openSocket(); });
    // With the default timing the waits are 1000, 2000, 4000, 8000, 16000 and then 30000 ms, since
    // 32000 is capped.
    nextDelay_ = std::min(nextDelay_ * 2, timing_.maxReconnectDelay);
}

async::Task<void> PusherClient::disconnect() {
    closed_ = true;
    retryTimer_.reset();
    connectTimer_.reset();
    activityTimer_.reset();
    pongTimer_.reset();
    finishAttempt();
    socketId_.clear();
    // From here the socket belongs to this coroutine: the destructor and dropSocket() no longer
    // find it, and nothing after the wait touches a member.
    QWebSocket *socket = std::exchange(socket_, nullptr);
    if (!socket) co_return;
    socket->disconnect(); // our handlers
    if (socket->state() == QAbstractSocket::ConnectedState) {
        auto closed = std::make_shared<async::Waiters>();
        QObject::connect(socket, &QWebSocket::disconnected, socket, [closed] { closed->notifyAll(); });
        auto giveUp = async::singleShot(timing_.closeWait, [closed] { closed->notifyAll(); });
        socket->close();
        // close() may finish at once; its notification would then have come before the wait began,
        // so there is nothing to wait for.
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            auto ended = closed->wait();
            co_await ended;
        }
    }
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

void PusherClient::send(const OrderedJson &message) {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return;
    socket_->sendTextMessage(QString::fromStdString(message.dump()));
}

void PusherClient::openSocket() {
    dropSocket();
    auto *socket = new QWebSocket;
    socket_ = socket;
    // These handlers capture the client but live as long as the socket, so a socket must be
    // disconnected before the client lets go of it.
    QObject::connect(socket, &QWebSocket::connected, socket, [this] { onOpened(); });
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this](const QString &m) { onMessage(m); });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
                     [this, socket](QAbstractSocket::SocketError) { fail(socket->errorString()); });
    QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket] { fail(pusherCloseText(*socket)); });
    connectTimer_ = async::singleShot(timing_.connectTimeout, [this] {
        fail(QStringLiteral("sin conexión después de %1 ms").arg(timing_.connectTimeout.count()));
    });
    socket->open(url_);
}

void PusherClient::onOpened() {
    connectTimer_.reset();
    armActivity();
    // connect() completes when the WebSocket opens, which is before the server's greeting:
    // socketId_ may still be empty then.
    finishAttempt();
}

void PusherClient::onMessage(const QString &text) {
    // Any message proves the server alive, even one that is not valid JSON, so both timers are
    // handled before parsing.
    pongTimer_.reset();
    armActivity();
    Json message;
    try {
        message = json::parse(text.toUtf8());
    } catch (const std::exception &) {
        return;
    }
    if (!message.is_object() || !message.contains("event") || !message["event"].is_string()) return;
    PusherEvent event;
    event.event = message["event"].get<QString>();
    if (message.contains("channel") && message["channel"].is_string()) event.channel = message["channel"].get<QString>();
    event.data = message.contains("data") ? pusherDecodeData(message["data"]) : Json();

    if (event.event == QLatin1String("pusher:connection_established")) {
        onEstablished(event.data);
    } else if (event.event == QLatin1String("pusher:ping")) {
        send(pusherProtocolMessage("pusher:pong"));
    } else if (!event.event.startsWith(QLatin1String("pusher:")) &&
               !event.event.startsWith(QLatin1String("pusher_internal:"))) {
        events_.add(event); // last: a listener may release this client
    }
}

void PusherClient::onEstablished(const Json &data) {
    if (!data.is_object() || !data.contains("socket_id") || !data["socket_id"].is_string() ||
        data["socket_id"].get_ref<const std::string &>().empty()) {
        fail(QStringLiteral("el servidor no dio un socket_id"));
        return;
    }
    socketId_ = data["socket_id"].get<QString>();
    // The delay returns to its start only here, not when the socket opens, so a server that
    // accepts and then cuts keeps facing longer waits.
    nextDelay_ = timing_.reconnectDelay;
    activity_ = timing_.activityTimeout;
    if (data.contains("activity_timeout") && data["activity_timeout"].is_number_integer()) {
        const auto seconds = data["activity_timeout"].get<qint64>();
        // A server asking for 30 gives 30000 ms; one asking for 300 leaves the default 120000.
        // Starting from timing_ above keeps an earlier connection's lower value from lingering.
        if (seconds > 0) activity_ = std::min(activity_, async::milliseconds(seconds * 1000));
    }
    // onMessage() armed the timer with the previous interval; this applies the new one.
    armActivity();
    established_.add(QString(socketId_)); // last: a listener may release this client
}

// With the default timing a silent server is pinged after 120 s and dropped 30 s later. Only
// incoming messages restart the count; sending does not.
void PusherClient::armActivity() {
    activityTimer_ = async::singleShot(activity_, [this] {
        send(pusherProtocolMessage("pusher:ping"));
        pongTimer_ = async::singleShot(timing_.pongTimeout, [this] {
            fail(QStringLiteral("sin respuesta al ping en %1 ms").arg(timing_.pongTimeout.count()));
        });
    });
}

void PusherClient::fail(const QString &reason) {
    // One break can raise both an error and a disconnection; the first clears socket_, so it is
    // reported once.
    if (!socket_ || closed_) return;
    dropSocket();
    finishAttempt();
    if (onError_) onError_(reason);
}

// Leaves retryTimer_ alone, because openSocket() gets here from that timer's own callback.
// Clearing the id also makes a subscription still awaiting authorisation for this connection give
// up.
void PusherClient::dropSocket() {
    connectTimer_.reset();
    activityTimer_.reset();
    pongTimer_.reset();
    socketId_.clear();
    if (QWebSocket *socket = std::exchange(socket_, nullptr)) {
        socket->disconnect(); // no more signals to us
        socket->abort();
        socket->deleteLater(); // we may be inside one of its signals
    }
}

void PusherClient::finishAttempt() {
    // Taking the attempt out first makes a second call harmless and keeps it alive while its
    // waiters are notified.
    if (auto attempt = std::exchange(attempt_, nullptr)) {
        attempt->done = true;
        attempt->waiters.notifyAll();
    }
}
