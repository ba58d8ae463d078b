#pragma once

// The notices of the business on the service. For now the missing-stock report only.

#include "core/network/api_client.h"
#include "models/faltantes_model.h"

#include <memory>

class NotificacionesRepository {
public:
    explicit NotificacionesRepository(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET "/articulos/stock-bajo". Fails with the request's error, or json_read::TypeError when
    // the answer is not a report.
    async::Task<FaltantesModel> faltantes();

private:
    std::shared_ptr<ApiClient> client_;
};
