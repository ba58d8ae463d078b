#pragma once

#include "core/network/api_client.h"

#include <memory>
#include <optional>

// The requests under "/tenant/mercadopago/": the account link and the Point terminals and
// charges, all made by the service. Each answers the body of the service's answer and raises
// the client's error on a failed request.
class MercadoPagoApiService {
public:
    explicit MercadoPagoApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    async::Task<Json> status();
    async::Task<Json> connect();
    async::Task<void> disconnect();
    async::Task<Json> devices();
    // Switches one terminal to integrated mode.
    async::Task<void> activarModoIntegrado(QString deviceId);
    // `id`: the client id of the intent; the service answers the intent already made under it.
    async::Task<Json> crearPaymentIntent(QString id, QString deviceId, qint64 monto);
    async::Task<Json> paymentIntentStatus(QString intentId);
    async::Task<void> cancelarPaymentIntent(QString deviceId, QString intentId);
    async::Task<Json> cobros(std::optional<QString> estado, qint64 page, bool sinVenta);

private:
    std::shared_ptr<ApiClient> client_;
};
