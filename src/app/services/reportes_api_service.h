#pragma once

#include "core/network/api_client.h"
#include "models/reporte_fila_model.h"

#include <memory>

// The requests of the sales reports.
class ReportesApiService {
public:
    explicit ReportesApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET the grouping's path with "desde" and "hasta" (dates as "2024-02-01"); answers the body.
    async::Task<Json> ventasPor(TipoReporte tipo, QString desde, QString hasta);

private:
    std::shared_ptr<ApiClient> client_;
};
