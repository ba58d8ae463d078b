#pragma once

// The requests of quotes. Answers are handed back unread.

#include "core/network/api_client.h"

#include <memory>

class PresupuestosApiService {
public:
    explicit PresupuestosApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET /presupuestos?page=1.
    async::Task<Json> listar();
    async::Task<Json> ver(QString id);
    async::Task<Json> crear(OrderedJson body);
    async::Task<Json> actualizar(QString id, OrderedJson body);
    // POST /presupuestos/{id}/anular with {"motivo"}.
    async::Task<Json> anular(QString id, QString motivo);
    async::Task<Json> duplicar(QString id);
    async::Task<Json> enlace(QString id);
    async::Task<Json> convertirAVenta(QString id, OrderedJson body);

private:
    std::shared_ptr<ApiClient> client_;
};
