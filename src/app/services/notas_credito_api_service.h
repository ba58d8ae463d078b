#pragma once

// The requests of credit notes. Answers are handed back unread.

#include "core/network/api_client.h"

#include <memory>

class NotasCreditoApiService {
public:
    explicit NotasCreditoApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // POST /ventas/{id}/notas-credito with `body` as given.
    async::Task<Json> crear(QString ventaId, OrderedJson body);
    // GET /ventas/{id}/notas-credito: a plain array.
    async::Task<Json> porVenta(QString ventaId);
    // GET /notas-credito?page=1.
    async::Task<Json> listar();

private:
    std::shared_ptr<ApiClient> client_;
};
