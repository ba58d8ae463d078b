#pragma once

// The desktop side of a pairing session's realtime channel: a WebSocket to the service's
// realtime server (Pusher protocol) subscribed to the private channel
// "private-sesion-pos.<session id>", handing every scanned code to its owner.
//
//   ReverbClient client;
//   co_await client.conectarASesion([](const QString &codigo) { ... }, sesionId, token);
//   ...
//   co_await client.desconectar();
//
// Each owner (a pairing dialog) has its own client. Connection errors never reach the owner:
// they are logged and the connection is made again, and every new connection subscribes the
// channel again (authorised by the service with the bearer token). A refused authorisation
// leaves the channel without a subscription, silently. Log lines begin "ReverbClient: "; the
// token and the channel signature are never logged.

#include "core/async/subscription.h"
#include "core/async/tasks.h"
#include "core/network/realtime_config.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PusherClient;
struct CanalPrivado;

class ReverbClient {
public:
    using OnCodigo = std::function<void(const QString &codigo)>;

    // An unconnected client for the realtime server of the base URL setting.
    ReverbClient();
    // An unconnected client for another server (tests).
    explicit ReverbClient(RealtimeConfig target);
    ~ReverbClient();
    ReverbClient(const ReverbClient &) = delete;
    ReverbClient &operator=(const ReverbClient &) = delete;

    // Connects to the session's channel; completes once the first connection attempt has
    // ended, whether it opened or not (a failed one is retried by itself). `onCodigo` is called
    // on the UI loop for every "codigo.escaneado" event with a non-empty text "codigo", in
    // arrival order, until desconectar. A client still connected is released first. Fails
    // only when the base URL names no host.
    async::Task<void> conectarASesion(OnCodigo onCodigo, QString sesionId, QString token);

    // Releases the connection and its subscriptions; no code is delivered once it is called.
    // Completes when the connection is closed. Does nothing when not connected.
    async::Task<void> desconectar();

    // The address of the realtime server for `target` and the application key.
    static QUrl connectionUrl(const RealtimeConfig &target, const QString &appKey);

private:
    std::optional<RealtimeConfig> target_;
    std::shared_ptr<PusherClient> client_;
    std::shared_ptr<CanalPrivado> canal_;
    async::Subscription eventos_;
    async::Subscription conexiones_;
};
