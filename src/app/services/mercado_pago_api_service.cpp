/*
 * Turns each Mercado Pago operation into one HTTP request on the shared client and hands back the
 * response body without reading it. Fixed paths are written in place, while paths that carry an id
 * come from ApiEndpoints. Operations that return nothing still await the request, so its error
 * reaches the caller.
 */
#include "services/mercado_pago_api_service.h"

#include "core/network/api_endpoints.h"

namespace {

OrderedJson mercadoPagoDeviceBody(const QString &deviceId) {
    OrderedJson body;
    body["device_id"] = deviceId;
    return body;
}

// Page goes first and is sent on each call. With page 2, no estado and sinVenta true the query is
// page=2, sin_venta=1; with sinVenta false the key is left out, not sent as 0.
QueryParams cobrosQuery(const std::optional<QString> &estado, qint64 page, bool sinVenta) {
    QueryParams query{{QStringLiteral("page"), page}};
    // Only an unset estado is skipped; a present but empty text is still sent.
    if (estado) query.emplace_back(QStringLiteral("estado"), *estado);
    if (sinVenta) query.emplace_back(QStringLiteral("sin_venta"), 1);
    return query;
}

} // namespace

async::Task<Json> MercadoPagoApiService::status() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/tenant/mercadopago/status"));
    co_return r.body;
}

async::Task<Json> MercadoPagoApiService::connect() {
    const ApiResponse r = co_await client_->postEmpty(QStringLiteral("/tenant/mercadopago/connect"));
    co_return r.body;
}

async::Task<void> MercadoPagoApiService::disconnect() {
    co_await client_->postEmpty(QStringLiteral("/tenant/mercadopago/disconnect"));
}

async::Task<Json> MercadoPagoApiService::devices() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/tenant/mercadopago/devices"));
    co_return r.body;
}

async::Task<void> MercadoPagoApiService::activarModoIntegrado(QString deviceId) {
    co_await client_->postEmpty(ApiEndpoints::mercadoPagoModoIntegrado(deviceId));
}

async::Task<Json> MercadoPagoApiService::crearPaymentIntent(QString id, QString deviceId, qint64 monto) {
    OrderedJson body;
    body["id"] = id;
    body["device_id"] = deviceId;
    // Goes out as the integer it arrives as, in cents: 1550 stands for 15.50.
    body["monto"] = monto;
    const ApiResponse r = co_await client_->post(QStringLiteral("/tenant/mercadopago/payment-intent"), body);
    co_return r.body;
}

async::Task<Json> MercadoPagoApiService::paymentIntentStatus(QString intentId) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::mercadoPagoPaymentIntentStatus(intentId));
    co_return r.body;
}

async::Task<void> MercadoPagoApiService::cancelarPaymentIntent(QString deviceId, QString intentId) {
    // Uses the same path as the status query, but with DELETE and the terminal named in the body.
    co_await client_->del(ApiEndpoints::mercadoPagoPaymentIntentStatus(intentId), mercadoPagoDeviceBody(deviceId));
}

async::Task<Json> MercadoPagoApiService::cobros(std::optional<QString> estado, qint64 page, bool sinVenta) {
    const ApiResponse r = co_await client_->get(QStringLiteral("/tenant/mercadopago/cobros"), cobrosQuery(estado, page, sinVenta));
    co_return r.body;
}
