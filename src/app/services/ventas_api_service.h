#pragma once

// The requests of the sales resource "/ventas": create, read and void. Answers are handed back
// unread.

#include "core/network/api_client.h"

#include <memory>
#include <optional>

class VentasApiService {
public:
    explicit VentasApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // POST "/ventas" with the sale request as it is.
    async::Task<Json> crear(OrderedJson pedido);
    // Always the first page; "estado" only when a filter is set.
    async::Task<Json> listar(std::optional<QString> estado);
    async::Task<Json> ver(QString id);
    async::Task<Json> anular(QString id, QString motivo);
    async::Task<Json> estadisticas();
    async::Task<Json> estadisticasMensuales();
    async::Task<Json> productosMasVendidos(QString periodo);

private:
    std::shared_ptr<ApiClient> client_;
};
