#pragma once

// The requests of the cash register "/caja". Answers are handed back unread.

#include "core/network/api_client.h"

#include <memory>
#include <optional>

class CajaApiService {
public:
    explicit CajaApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET "/caja/actual?device_id=": this device's open period; 404 when it has none.
    async::Task<Json> actual(QString deviceId);
    // POST "/caja/abrir" {"id", "monto_inicial", "device_id", "nombre_dispositivo" (null when
    // none)}; `id` is the period's id made by the caller before its first attempt.
    async::Task<Json> abrir(QString id, QString deviceId, qint64 montoInicial, std::optional<QString> nombreDispositivo);
    // POST "/caja/cerrar" {"monto_final_declarado", "device_id"}.
    async::Task<Json> cerrar(qint64 montoFinalDeclarado, QString deviceId);
    // POST "/caja/movimiento" {"id", "tipo", "monto", "nota", "device_id"}; `id` as for abrir.
    async::Task<Json> registrarMovimiento(QString id, QString deviceId, qint64 monto, QString nota, QString tipo);
    // GET "/caja/historial": the paging envelope of periods.
    async::Task<Json> historial();

private:
    std::shared_ptr<ApiClient> client_;
};
