#pragma once

// The requests of delivery notes. Answers are handed back unread.

#include "core/network/api_client.h"

#include <memory>

class RemitosApiService {
public:
    explicit RemitosApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET /remitos?page=1.
    async::Task<Json> listar();
    async::Task<Json> ver(QString id);
    async::Task<Json> crear(OrderedJson body);
    // POST /remitos/{id}/anular with {"motivo"}.
    async::Task<Json> anular(QString id, QString motivo);
    // POST /remitos/{id}/convertir-venta with `body` as given.
    async::Task<Json> convertirAVenta(QString id, OrderedJson body);

private:
    std::shared_ptr<ApiClient> client_;
};
