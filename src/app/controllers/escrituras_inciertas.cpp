/*
 * Connects the screens to the kept record of writes whose outcome is unknown, and sends such a
 * write again. The functions share one guarda, read through `guardaProvider`, and file each write
 * under its map name plus a record id. A resend turns that stored name back into an `Escritura`,
 * rebuilds the intent from the kept data, posts it, and passes through
 * `mapa_de_escrituras::registrar` so that the changed data is read again.
 */
#include "controllers/escrituras_inciertas.h"

#include "controllers/auth_controller.h"
#include "controllers/cobro_guardado.h"
#include "core/network/api_client.h"
#include "providers/auth_providers.h"

#include <QDir>

namespace escrituras_inciertas {

namespace {

using mapa_de_escrituras::Escritura;

constexpr auto kArchivo = "escrituras_inciertas.json";

// Two levels can be empty: `user` is null while the auth state holds no value, and `*user` is
// empty when nobody is signed in. Either gives an empty name instead of failing.
QString usuarioActual(state::Consumer &consumer) {
    const auto auth = consumer.read(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    return user && *user ? (*user)->name : QString();
}

// Takes its arguments by value because they must live in the coroutine while the request is in
// flight.
async::Task<Json> postear(std::shared_ptr<ApiClient> client, OrderedJson cuerpo, QString ruta) {
    auto pedido = client->post(ruta, std::move(cuerpo));
    const ApiResponse respuesta = co_await std::move(pedido);
    co_return respuesta.body;
}

} // namespace

// The inverse of `mapa_de_escrituras::nombre`, by exact comparison. Kept writes store that name,
// so changing a row's text in the map makes the ones already stored come back as none.
std::optional<Escritura> escrituraLlamada(const QString &nombre) {
    for (Escritura e : mapa_de_escrituras::todas())
        if (mapa_de_escrituras::nombre(e) == nombre) return e;
    return std::nullopt;
}

const state::Provider<std::shared_ptr<GuardaDeEscrituras>> guardaProvider{
    [](state::Ref ref) {
        // Without a session directory the guarda receives no path; with one such as `/datos/n1` it
        // gets `/datos/n1/escrituras_inciertas.json`.
        const std::optional<QString> directorio = cobro_guardado::directorioDeLaSesion(ref);
        return std::make_shared<GuardaDeEscrituras>(
            directorio ? std::optional<QString>(QDir(*directorio).filePath(QString::fromLatin1(kArchivo))) : std::nullopt);
    },
    {.name = QStringLiteral("escriturasInciertasProvider")}};

IntencionDeEscritura nueva(state::Consumer &consumer, Escritura escritura, QString registroId, QString descripcion,
                           std::optional<qint64> monto) {
    // The write is filed under the map's name and `registroId`; `pendiente` and
    // `resueltasPorElRegistro` find it only when given the same pair.
    return IntencionDeEscritura::nueva(mapa_de_escrituras::nombre(escritura), std::move(registroId),
                                       std::move(descripcion), monto, usuarioActual(consumer),
                                       consumer.read(guardaProvider));
}

std::optional<EscrituraIncierta> pendiente(state::Consumer &consumer, Escritura escritura, const QString &registroId) {
    return consumer.read(guardaProvider)->pendiente(mapa_de_escrituras::nombre(escritura), registroId);
}

std::vector<EscrituraIncierta> todas(state::Consumer &consumer) { return consumer.read(guardaProvider)->todas(); }

void descartar(state::Consumer &consumer, const QString &id) { consumer.read(guardaProvider)->olvidar(id); }

std::vector<QString> apartados(state::Consumer &consumer) { return consumer.read(guardaProvider)->apartados(); }

void resueltasPorElRegistro(state::Consumer &consumer, Escritura escritura, const QString &registroId) {
    consumer.read(guardaProvider)->olvidarDe(mapa_de_escrituras::nombre(escritura), registroId);
}

mapa_de_escrituras::Claves clavesDe(Escritura escritura, const QString &registroId) {
    // An empty id becomes no key, which makes the map read every entry of a family again; passed
    // on as it is, it would pick out just the entry of an empty id.
    const std::optional<QString> id = registroId.isEmpty() ? std::nullopt : std::optional<QString>(registroId);
    switch (escritura) {
    case Escritura::pagoDeCliente:
    case Escritura::remitoEmitido: return {.cliente = id};
    case Escritura::pagoAProveedor:
    // `registroId` is the supplier here, not the purchase. For `compraRegistrada` on "p7" only
    // `proveedor` is set, so the supplier's data is read for "p7" and the articles' details for
    // every article.
    case Escritura::compraRegistrada: return {.proveedor = id};
    case Escritura::stockAjustado: return {.articulo = id};
    case Escritura::notaDeCreditoEmitida: return {.venta = id};
    case Escritura::remitoConvertido: return {.remito = id};
    case Escritura::presupuestoConvertido: return {.presupuesto = id};
    default: return {};
    }
}

// `consumer` is a reference that may not outlive the wait, so everything taken from it is read
// before the `co_await`.
async::Task<Json> reenviar(state::Consumer &consumer, EscrituraIncierta escritura) {
    const std::optional<Escritura> tipo = escrituraLlamada(escritura.tipo);
    // A name the map lacks stops here, before anything is sent; the text is cut to 40 characters
    // to keep the message short.
    if (!tipo) throw std::invalid_argument("Operación desconocida: " + escritura.tipo.left(40).toStdString());
    auto intencion = IntencionDeEscritura::de(escritura, consumer.read(guardaProvider));
    auto envio = escritura_unica::enviar(std::move(intencion), escritura.ruta, escritura.cuerpo,
                                         [client = consumer.read(auth_providers::apiClientProvider),
                                          ruta = escritura.ruta](OrderedJson cuerpo) {
                                             return postear(client, std::move(cuerpo), ruta);
                                         });
    // Wrapping the send in `registrar` rereads the data after a failure too, then hands that
    // failure on to the caller.
    auto registrada = mapa_de_escrituras::registrar(*tipo, clavesDe(*tipo, escritura.registroId), std::move(envio));
    co_return co_await std::move(registrada);
}

} // namespace escrituras_inciertas

namespace escrituras_inciertas {

// Fits only writes whose answer is a sale, since the body is parsed as one without looking at
// `tipo`.
async::Task<VentaModel> reenviarConversion(state::Consumer &consumer, EscrituraIncierta escritura) {
    auto reenvio = reenviar(consumer, std::move(escritura));
    const Json answer = co_await std::move(reenvio);
    co_return VentaModel::fromJson(answer);
}

} // namespace escrituras_inciertas
