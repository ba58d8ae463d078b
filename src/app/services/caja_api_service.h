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
    // POST "/caja/abrir" with `cuerpo`: cuerpoDeApertura with the period's id first.
    async::Task<Json> abrir(OrderedJson cuerpo);
    // {"monto_inicial", "device_id", "nombre_dispositivo" (null when none)}.
    static OrderedJson cuerpoDeApertura(const QString &deviceId, qint64 montoInicial, const std::optional<QString> &nombre);
    // POST "/caja/cerrar" {"monto_final_declarado", "device_id"}.
    async::Task<Json> cerrar(qint64 montoFinalDeclarado, QString deviceId);
    // POST "/caja/movimiento" with `cuerpo`: cuerpoDeMovimiento with the movement's id first.
    async::Task<Json> registrarMovimiento(OrderedJson cuerpo);
    // {"tipo", "monto", "nota", "device_id"}.
    static OrderedJson cuerpoDeMovimiento(const QString &deviceId, qint64 monto, const QString &nota, const QString &tipo);
    static constexpr auto kAbrir = "/caja/abrir";
    static constexpr auto kMovimiento = "/caja/movimiento";
    // GET "/caja/historial": the paging envelope of periods.
    async::Task<Json> historial();

private:
    std::shared_ptr<ApiClient> client_;
};
