#pragma once

#include "models/reporte_fila_model.h"
#include "services/reportes_api_service.h"

#include <QDate>

// The sales reports on the service. Fails with the request's error, or with
// json_read::TypeError when the answer is not a list of rows.
class ReportesRepository {
public:
    explicit ReportesRepository(std::shared_ptr<ReportesApiService> api) : api_(std::move(api)) {}

    // The rows of one grouping between two days, in the service's order.
    async::Task<std::vector<ReporteFilaModel>> ventasPor(TipoReporte tipo, QDate desde, QDate hasta);

private:
    std::shared_ptr<ReportesApiService> api_;
};
