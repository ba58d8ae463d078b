/*
 * Sends the cash register requests and returns each answer's JSON body without checking it.
 * Closing builds its own body here, while opening and recording a movement take a finished one:
 * the caller builds it with the static functions and escritura_unica adds the id before it comes
 * back to be posted.
 */
#include "services/caja_api_service.h"

namespace {

OrderedJson cajaCerrarBody(qint64 montoFinalDeclarado, const QString &deviceId) {
    OrderedJson body;
    body["monto_final_declarado"] = montoFinalDeclarado;
    body["device_id"] = deviceId;
    return body;
}

// The register is looked up by device, so the device id travels in the query string and not in a
// body.
QueryParams cajaDeviceQuery(const QString &deviceId) {
    QueryParams query;
    query.emplace_back(QStringLiteral("device_id"), deviceId);
    return query;
}

} // namespace

async::Task<Json> CajaApiService::actual(QString deviceId) {
    const ApiResponse r = co_await client_->get(QStringLiteral("/caja/actual"), cajaDeviceQuery(deviceId));
    co_return r.body;
}

OrderedJson CajaApiService::cuerpoDeApertura(const QString &deviceId, qint64 montoInicial,
                                             const std::optional<QString> &nombre) {
    OrderedJson body;
    body["monto_inicial"] = montoInicial;
    body["device_id"] = deviceId;
    // A device without a name sends an explicit null, so the key is present in every opening.
    body["nombre_dispositivo"] = nombre ? OrderedJson(*nombre) : OrderedJson();
    return body;
}

// The amount goes out exactly as given; for a withdrawal it is "tipo", not a minus sign, that
// tells the direction.
OrderedJson CajaApiService::cuerpoDeMovimiento(const QString &deviceId, qint64 monto, const QString &nota,
                                               const QString &tipo) {
    OrderedJson body;
    body["tipo"] = tipo;
    body["monto"] = monto;
    body["nota"] = nota;
    body["device_id"] = deviceId;
    return body;
}

async::Task<Json> CajaApiService::abrir(OrderedJson cuerpo) {
    // The path comes from the shared constant because the repository passes the same one to
    // escritura_unica, and the two must stay equal.
    const ApiResponse r = co_await client_->post(QString::fromLatin1(kAbrir), std::move(cuerpo));
    co_return r.body;
}

async::Task<Json> CajaApiService::cerrar(qint64 montoFinalDeclarado, QString deviceId) {
    const ApiResponse r = co_await client_->post(QStringLiteral("/caja/cerrar"), cajaCerrarBody(montoFinalDeclarado, deviceId));
    co_return r.body;
}

async::Task<Json> CajaApiService::registrarMovimiento(OrderedJson cuerpo) {
    const ApiResponse r = co_await client_->post(QString::fromLatin1(kMovimiento), std::move(cuerpo));
    co_return r.body;
}

async::Task<Json> CajaApiService::historial() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/caja/historial"));
    co_return r.body;
}
