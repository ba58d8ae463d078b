#pragma once

// A WebSocket connection speaking the Pusher channels protocol (version 7).
//
// It answers the server's pings, pings a server that has been quiet for the activity time-out
// and drops the connection when the pong does not come, and reports every connection failure
// (refused, cut, closed by the server, no pong, connect time-out) to the error handler, which
// may ask for a reconnection. Each established connection, the first and every later one, is
// announced with its socket id; the events of channels reach the listeners of `events`.
// Protocol events ("pusher:...", "pusher_internal:...") are handled here and not passed on.
//
// Everything runs on the UI loop. The timers come from async::timers(), so tests can drive them.

#include "core/async/stream.h"
#include "core/async/tasks.h"
#include "core/async/timers.h"
#include "core/json/json.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWebSocket;

struct PusherEvent {
    QString event;
    QString channel; // empty when the event names none
    Json data;       // "data" decoded when it is JSON text, otherwise as received
};

// The client's own timing.
struct PusherTiming {
    async::milliseconds connectTimeout{10000};
    async::milliseconds reconnectDelay{1000}; // the first; doubles up to maxReconnectDelay
    async::milliseconds maxReconnectDelay{30000};
    async::milliseconds activityTimeout{120000}; // lowered to the server's when it asks for less
    async::milliseconds pongTimeout{30000};
    async::milliseconds closeWait{2000};
};

class PusherClient {
public:
    using Timing = PusherTiming;
    using ErrorHandler = std::function<void(const QString &reason)>;

    explicit PusherClient(QUrl url, Timing timing = {});
    ~PusherClient();
    PusherClient(const PusherClient &) = delete;
    PusherClient &operator=(const PusherClient &) = delete;

    // Called with the reason of every connection failure; it may call reconnect().
    void setErrorHandler(ErrorHandler onError) { onError_ = std::move(onError); }

    // Socket ids of established connections.
    async::Stream<QString> connectionEstablished() const { return established_.stream(); }
    async::Stream<PusherEvent> events() const { return events_.stream(); }

    // Opens the connection. Completes when this first attempt has ended, opened or failed (a
    // failure goes to the error handler, not to the caller), or when the client is closed or
    // destroyed meanwhile.
    async::Task<void> connect();
    // Drops the current connection, if any, and opens a new one after the reconnection delay.
    void reconnect();
    // Closes the connection, waiting up to closeWait for the server's close, and stops every
    // timer; nothing is reported or reconnected afterwards.
    async::Task<void> disconnect();

    // The socket id of the established connection; empty while there is none.
    const QString &socketId() const { return socketId_; }
    // Sends `message` on the open connection; dropped when there is none.
    void send(const OrderedJson &message);

private:
    struct Attempt;

    void openSocket();
    void onOpened();
    void onMessage(const QString &text);
    void onEstablished(const Json &data);
    void fail(const QString &reason);
    void dropSocket();
    void armActivity();
    void finishAttempt();

    QUrl url_;
    ErrorHandler onError_;
    Timing timing_;
    QWebSocket *socket_ = nullptr;
    QString socketId_;
    bool closed_ = false;
    async::milliseconds activity_;
    async::milliseconds nextDelay_;
    std::shared_ptr<Attempt> attempt_;
    std::unique_ptr<async::TimerHandle> connectTimer_, activityTimer_, pongTimer_, retryTimer_;
    async::StreamController<QString> established_;
    async::StreamController<PusherEvent> events_;
};
