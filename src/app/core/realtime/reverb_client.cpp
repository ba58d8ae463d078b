#include "core/realtime/reverb_client.h"

#include "core/config/settings.h"
#include "core/realtime/channel_authorizer.h"
#include "core/realtime/pusher_client.h"

#include <QDebug>

#include <stdexcept>

// The session's private channel: its name, its authorisation and whether it was left.
struct CanalPrivado {
    QString nombre;
    ChannelAuthorizer authorizer;
    bool unsubscribed = false;
};

namespace {

const QLatin1String kEventoCodigoEscaneado("codigo.escaneado");

void reverbLog(const QString &line) { qInfo().noquote() << QStringLiteral("ReverbClient: ") + line; }

OrderedJson reverbSubscribeMessage(const QString &channel, const QString &auth) {
    OrderedJson data;
    data["auth"] = auth;
    data["channel"] = channel;
    OrderedJson message;
    message["event"] = "pusher:subscribe";
    message["data"] = data;
    return message;
}

// Subscribes the channel on the connection `socketId`, once the service authorises it.
async::Task<void> subscribeChannel(std::shared_ptr<CanalPrivado> canal, std::weak_ptr<PusherClient> weak,
                                   QString socketId) {
    if (canal->unsubscribed) co_return;
    const std::optional<QString> auth = co_await canal->authorizer.autorizar(socketId, canal->nombre);
    const auto client = weak.lock();
    // A refusal, a channel left meanwhile or a connection replaced meanwhile: nothing to do.
    if (!auth || canal->unsubscribed || !client || client->socketId() != socketId) co_return;
    client->send(reverbSubscribeMessage(canal->nombre, *auth));
}

void deliverCodigo(const PusherEvent &event, const QString &canal, const ReverbClient::OnCodigo &onCodigo) {
    if (event.event != kEventoCodigoEscaneado || event.channel != canal) return;
    const Json &data = event.data;
    reverbLog(QStringLiteral("evento recibido: ") +
        (data.is_object() ? QString::fromStdString(data.dump()) : QStringLiteral("null")));
    if (!data.is_object() || !data.contains("codigo") || !data["codigo"].is_string()) return;
    const QString codigo = data["codigo"].get<QString>();
    if (codigo.isEmpty()) return;
    try {
        onCodigo(codigo);
    } catch (...) {
        reverbLog(QStringLiteral("el receptor del código falló: ") + async::describe(std::current_exception()));
    }
}

// The channel is left: no later subscription, and an authorisation still running is abandoned.
void leaveCanal(CanalPrivado &canal) {
    canal.unsubscribed = true;
    canal.authorizer.cancelar();
}

std::shared_ptr<CanalPrivado> makeCanal(const QString &sesionId, const QString &token) {
    return std::make_shared<CanalPrivado>(
        CanalPrivado{QStringLiteral("private-sesion-pos.") + sesionId, ChannelAuthorizer(token), false});
}

} // namespace

ReverbClient::ReverbClient() = default;

ReverbClient::ReverbClient(RealtimeConfig target) : target_(std::move(target)) {}

ReverbClient::~ReverbClient() {
    eventos_.cancel();
    conexiones_.cancel();
    if (canal_) leaveCanal(*canal_);
}

QUrl ReverbClient::connectionUrl(const RealtimeConfig &target, const QString &appKey) {
    QUrl url;
    url.setScheme(target.scheme);
    url.setHost(target.host);
    url.setPort(target.port);
    url.setPath(QStringLiteral("/app/") + QString::fromLatin1(QUrl::toPercentEncoding(appKey)), QUrl::TolerantMode);
    url.setQuery(QStringLiteral("client=velmora-desktop&version=1.0&protocol=7"));
    return url;
}

async::Task<void> ReverbClient::conectarASesion(OnCodigo onCodigo, QString sesionId, QString token) {
    // A connection still held is released first (closed in the background), never left running.
    if (client_) async::detach(desconectar());

    const RealtimeConfig target = target_ ? *target_ : RealtimeConfig::current();
    if (target.host.isEmpty()) throw std::invalid_argument("La dirección del servidor no tiene host.");

    auto client = std::make_shared<PusherClient>(connectionUrl(target, settings::realtimeAppKey()));
    PusherClient *raw = client.get(); // the handler lives in the client: the pointer is valid when it runs
    client->setErrorHandler([raw](const QString &error) {
        reverbLog(QStringLiteral("error de conexión: ") + error);
        raw->reconnect();
    });
    auto canal = makeCanal(sesionId, token);

    const QString nombre = canal->nombre;
    eventos_ = client->events().listen([nombre, onCodigo](const PusherEvent &event) {
        deliverCodigo(event, nombre, onCodigo);
    });
    std::weak_ptr<PusherClient> weak = client;
    conexiones_ = client->connectionEstablished().listen([sesionId, canal, weak](const QString &socketId) {
        reverbLog(QStringLiteral("conexión establecida, suscribiendo al canal ") + sesionId);
        async::detach(subscribeChannel(canal, weak, socketId));
    });
    client_ = client;
    canal_ = canal;

    // Only the parameters are used after the wait: this ReverbClient may be gone by then, and
    // nothing here keeps the connection alive.
    async::Task<void> connecting = client->connect();
    client.reset();
    co_await std::move(connecting);
    reverbLog(QStringLiteral("connect() completó para sesión ") + sesionId);
}

async::Task<void> ReverbClient::desconectar() {
    eventos_.cancel();
    conexiones_.cancel();
    if (auto canal = std::exchange(canal_, nullptr)) leaveCanal(*canal);
    std::shared_ptr<PusherClient> client = std::exchange(client_, nullptr);
    if (client) co_await client->disconnect();
}
