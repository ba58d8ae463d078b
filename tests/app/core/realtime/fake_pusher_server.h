#pragma once

// A realtime server for tests: a WebSocket server on 127.0.0.1 (port chosen by the system)
// speaking the Pusher protocol as the test scripts it. It greets each connection with
// "pusher:connection_established", answers pings, checks every "pusher:subscribe" against the
// signature the fake service gives for that socket and channel, and records what it receives.
// Everything runs on the test's event loop.

#include "core/json/json.h"
#include "core/network/realtime_config.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

class QWebSocket;
class QWebSocketServer;

namespace test {

class FakeService;

// The signature the fake service gives for a socket and channel (HMAC-SHA256 with the
// server's secret), as "<key>:<hex>".
QString pusherSignature(const QString &socketId, const QString &channel);
// Makes `service` answer POST "/broadcasting/auth" with that signature for the form it gets.
void serveChannelAuth(FakeService &service);

class FakePusherServer {
public:
    struct Connection {
        QWebSocket *socket = nullptr;
        QString socketId;
        QUrl url; // as requested by the client
        std::vector<Json> received;
        QStringList subscribed; // channels subscribed with a valid signature
        bool open = true;
    };

    FakePusherServer();
    ~FakePusherServer();
    FakePusherServer(const FakePusherServer &) = delete;
    FakePusherServer &operator=(const FakePusherServer &) = delete;

    // Listening again on the same port after stop().
    bool listen();
    // Stops listening and cuts every connection.
    void stop();
    int port() const { return port_; }
    RealtimeConfig target() const { return RealtimeConfig{QStringLiteral("ws"), QStringLiteral("127.0.0.1"), port_}; }

    // The script.
    bool answerPings = true;
    int activityTimeout = 30; // seconds, told to the client

    const std::vector<std::unique_ptr<Connection>> &connections() const { return connections_; }
    Connection &latest() { return *connections_.back(); }
    int openCount() const;
    // Messages of `event` received on `c`.
    std::vector<Json> received(const Connection &c, const char *event) const;

    bool waitForConnections(size_t count);
    bool waitForSubscription(const Connection &c, const QString &channel);
    bool waitForMessage(const Connection &c, const char *event, size_t count = 1);

    // Sends an event on the latest connection, its data as JSON text (the protocol's form).
    void sendEvent(const QString &event, const QString &channel, const Json &data);
    // Sends `text` as it is on the latest connection.
    void sendRaw(const QString &text);
    // Cuts every connection without a closing handshake (the network dropped).
    void dropAll();

private:
    void onConnection();
    void onMessage(Connection &c, const QString &text);

    std::unique_ptr<QWebSocketServer> server_;
    int port_ = 0;
    int nextSocket_ = 1;
    std::vector<std::unique_ptr<Connection>> connections_;
};

} // namespace test
