#pragma once

// The requests of suppliers. Answers are handed back unread.

#include "core/network/api_client.h"

#include <memory>
#include <optional>

class ProveedoresApiService {
public:
    explicit ProveedoresApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET /proveedores, with "search" only when the text is given and not empty.
    async::Task<Json> listar(std::optional<QString> search);
    async::Task<Json> ver(QString id);
    async::Task<Json> crear(OrderedJson body);
    async::Task<Json> actualizar(QString id, OrderedJson body);
    async::Task<Json> compras(QString id);
    async::Task<Json> cuentaCorriente(QString id);
    // POST /proveedores/{id}/pagos with `body`: {"id", "monto", "forma_pago", "nota", "device_id"}.
    async::Task<Json> registrarPago(QString id, OrderedJson body);

private:
    std::shared_ptr<ApiClient> client_;
};
