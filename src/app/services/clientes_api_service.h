#pragma once

// The requests of the customers "/clientes". Answers are handed back unread.

#include "core/network/api_client.h"

#include <memory>
#include <optional>

class ClientesApiService {
public:
    explicit ClientesApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET "/clientes", with "search" only when `search` is given and not empty.
    async::Task<Json> listar(std::optional<QString> search);
    // GET "/clientes/{id}".
    async::Task<Json> ver(QString id);
    // POST "/clientes" with `body` as it is.
    async::Task<Json> crear(OrderedJson body);
    // PUT "/clientes/{id}" with `body` as it is.
    async::Task<Json> actualizar(QString id, OrderedJson body);
    // GET "/clientes/{id}/cuenta-corriente".
    async::Task<Json> cuentaCorriente(QString id);
    // GET "/clientes/{id}/estadisticas".
    async::Task<Json> estadisticas(QString id);
    // GET "/clientes/{id}/ventas".
    async::Task<Json> ventas(QString id);
    // POST "/clientes/{id}/pagos" with `body`: {"id", "monto", "forma_pago", "nota", "device_id"}.
    async::Task<Json> registrarPago(QString id, OrderedJson body);

private:
    std::shared_ptr<ApiClient> client_;
};
