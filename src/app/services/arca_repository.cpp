/*
 * Sends one request per operation through the shared client and turns the answer's body into a
 * typed value, with the helpers here or the models' own fromJson. Errors travel on to the caller
 * untouched, except in probar(), where a rejection that explains itself becomes an ordinary
 * result.
 */
#include "services/arca_repository.h"

#include "core/json/json_read.h"
#include "core/network/api_client.h"
#include "core/network/api_endpoints.h"

namespace {

// One bad entry rejects the whole answer: "ultimos" as {"6": 120} gives ultimos["6"] = 120, while
// 120.5 or "120" throws and the partly filled result is lost.
ArcaRepository::Prueba pruebaDeRespuesta(const Json &answer) {
    ArcaRepository::Prueba p;
    p.mensaje = json_read::text(json_read::object(answer), "message");
    p.ok = true;
    const Json &ultimos = json_read::member(answer, "ultimos");
    for (const auto &[tipo, numero] : ultimos.items()) {
        if (!numero.is_number_integer())
            throw json_read::TypeError("Respuesta inválida: \"ultimos\" debe tener números enteros");
        p.ultimos[QString::fromStdString(tipo)] = numero.get<qint64>();
    }
    return p;
}

// The service's complaint in a failed test, when its answer carries one.
std::optional<QString> mensajeDeError(const ApiError &error) {
    // Each check that fails answers none, which makes probar() rethrow the error; a request that
    // got no response ends here.
    if (!error.hasResponse()) return std::nullopt;
    const Json &body = error.response()->body;
    if (!body.is_object()) return std::nullopt;
    const auto message = body.find("message");
    if (message == body.end() || !message->is_string()) return std::nullopt;
    return message->get<QString>();
}

// `ok` keeps its default of false and `ultimos` stays empty.
ArcaRepository::Prueba pruebaFallida(QString mensaje) {
    ArcaRepository::Prueba p;
    p.mensaje = std::move(mensaje);
    return p;
}

ArcaRepository::PedidoCertificado pedidoDeRespuesta(const Json &answer) {
    const Json &o = json_read::object(answer);
    return {json_read::text(o, "archivo"), json_read::text(o, "csr")};
}

ArcaRepository::EnlaceFactura enlaceDeRespuesta(const Json &answer) {
    const Json &o = json_read::object(answer);
    return {json_read::text(o, "enlace"), json_read::text(o, "whatsapp")};
}

// The JSON library reads a list of string-and-value pairs as an object, so this is {"certificado":
// ...} and not an array.
OrderedJson cuerpoCertificado(const QString &certificado) { return {{"certificado", certificado}}; }

} // namespace

async::Task<ArcaEstado> ArcaRepository::estado() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/arca/estado"));
    co_return ArcaEstado::fromJson(r.body);
}

async::Task<std::optional<ArcaConfiguracionModel>> ArcaRepository::configuracion() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/arca/configuracion"));
    // Tested before fromJson, so a null body counts as "no configuration" and not as a malformed
    // one.
    if (!r.body.is_object()) co_return std::nullopt;
    co_return ArcaConfiguracionModel::fromJson(r.body);
}

async::Task<ArcaConfiguracionModel> ArcaRepository::guardar(OrderedJson datos) {
    const ApiResponse r = co_await client_->put(QStringLiteral("/arca/configuracion"), std::move(datos));
    // The caller gets the configuration as the service answered it, not the `datos` that were
    // sent.
    co_return ArcaConfiguracionModel::fromJson(r.body);
}

async::Task<ArcaRepository::Prueba> ArcaRepository::probar() {
    // Declared outside the try block so that the message outlives the caught error.
    std::optional<QString> rechazo;
    try {
        const ApiResponse r = co_await client_->postEmpty(QStringLiteral("/arca/probar"));
        co_return pruebaDeRespuesta(r.body);
    } catch (const ApiError &e) {
        rechazo = mensajeDeError(e);
        // A bare throw passes on the original ApiError, with its response intact. A malformed
        // success answer raises TypeError, which this handler does not catch.
        if (!rechazo) throw;
    }
    co_return pruebaFallida(*rechazo);
}

async::Task<ArcaRepository::PedidoCertificado> ArcaRepository::pedidoCertificado() {
    const ApiResponse r = co_await client_->postEmpty(QStringLiteral("/arca/pedido-certificado"));
    co_return pedidoDeRespuesta(r.body);
}

async::Task<ArcaConfiguracionModel> ArcaRepository::subirCertificado(QString certificado) {
    const ApiResponse r =
        co_await client_->post(QStringLiteral("/arca/certificado"), cuerpoCertificado(certificado));
    co_return ArcaConfiguracionModel::fromJson(r.body);
}

async::Task<ComprobanteArcaModel> ArcaRepository::facturar(QString ventaId) {
    // The sale is identified by the path alone; no data goes with the request.
    const ApiResponse r = co_await client_->postEmpty(ApiEndpoints::ventaFacturar(ventaId));
    co_return ComprobanteArcaModel::fromJson(r.body);
}

async::Task<ArcaRepository::EnlaceFactura> ArcaRepository::enlaceFactura(QString ventaId) {
    const ApiResponse r = co_await client_->postEmpty(ApiEndpoints::ventaFacturaEnlace(ventaId));
    co_return enlaceDeRespuesta(r.body);
}
