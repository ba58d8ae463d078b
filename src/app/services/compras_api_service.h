#pragma once

// The requests of purchases. Answers are handed back unread.

#include "core/network/api_client.h"

#include <memory>

class ComprasApiService {
public:
    explicit ComprasApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET /compras?page=1.
    async::Task<Json> listar();
    // GET /compras/{id}.
    async::Task<Json> ver(QString id);
    // POST /compras with `body` as given.
    async::Task<Json> crear(OrderedJson body);
    // POST /compras/{id}/anular with {"motivo"}.
    async::Task<Json> anular(QString id, QString motivo);

private:
    std::shared_ptr<ApiClient> client_;
};
