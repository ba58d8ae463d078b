/*
 * Reads the raw bodies that the api service returns and turns them into booleans, texts, models
 * and a three-way payment state. A charge starts in crearCobro, whose returned id is what
 * consultarEstado and cancelarCobro need afterwards. Both terminal lists come from the same
 * devices request, read under different keys.
 */
#include "services/mercado_pago_repository.h"

#include "core/json/json_read.h"

namespace {

std::vector<PointDeviceModel> readPointDevices(const Json &list) { return json_read::objects(list, PointDeviceModel::fromJson); }

PointPaymentEstado pointEstadoDesdeStatus(const Json &answer) {
    // A null status becomes an empty text and so ends as esperando. Upper-casing comes first
    // because the word search below is case-sensitive.
    const QString status = json_read::optText(json_read::object(answer), "status").value_or(QString()).toUpper();
    const auto has = [&status](const char *word) { return status.contains(QLatin1String(word)); };
    // Substrings cover the variants of a word: "finished" becomes FINISHED and gives aprobado,
    // "canceled" becomes CANCELED and gives fallido. The order matters for a text holding words
    // from both groups, since the first match wins.
    if (has("FINISH") || has("APPROVED")) return PointPaymentEstado::aprobado;
    if (has("ERROR") || has("CANCEL") || has("REJECT")) return PointPaymentEstado::fallido;
    // An unknown status lands here too, so a caller that polls until the state changes needs its
    // own limit.
    return PointPaymentEstado::esperando;
}

} // namespace

async::Task<bool> MercadoPagoRepository::estaConectado() {
    const Json answer = co_await api_->status();
    co_return json_read::boolean(json_read::object(answer), "connected");
}

async::Task<QString> MercadoPagoRepository::obtenerUrlDeConexion() {
    const Json answer = co_await api_->connect();
    co_return json_read::text(json_read::object(answer), "authorization_url");
}

async::Task<void> MercadoPagoRepository::desconectar() { co_await api_->disconnect(); }

async::Task<std::vector<PointDeviceModel>> MercadoPagoRepository::listarDispositivos() {
    const Json answer = co_await api_->devices();
    co_return readPointDevices(json_read::array(json_read::object(answer), "devices"));
}

async::Task<std::vector<PointDeviceModel>> MercadoPagoRepository::listarDispositivosNoIntegrados() {
    const Json answer = co_await api_->devices();
    const Json *otros = json_read::optArray(json_read::object(answer), "otros_dispositivos");
    // No list is a normal answer here and gives an empty vector, whereas listarDispositivos treats
    // its own key as required.
    co_return otros ? readPointDevices(*otros) : std::vector<PointDeviceModel>();
}

async::Task<QString> MercadoPagoRepository::crearCobro(QString id, QString deviceId, qint64 monto) {
    const Json answer = co_await api_->crearPaymentIntent(id, deviceId, monto);
    co_return json_read::text(json_read::object(answer), "payment_intent_id");
}

async::Task<PointPaymentEstado> MercadoPagoRepository::consultarEstado(QString intentId) {
    const Json answer = co_await api_->paymentIntentStatus(intentId);
    co_return pointEstadoDesdeStatus(answer);
}

async::Task<void> MercadoPagoRepository::cancelarCobro(QString deviceId, QString intentId) {
    co_await api_->cancelarPaymentIntent(deviceId, intentId);
}

async::Task<PaginatedResponse<PointCobroModel>> MercadoPagoRepository::listarCobros(std::optional<QString> estado,
                                                                                   qint64 page, bool sinVenta) {
    const Json answer = co_await api_->cobros(estado, page, sinVenta);
    co_return PaginatedResponse<PointCobroModel>::fromJson(answer, PointCobroModel::fromJson);
}

