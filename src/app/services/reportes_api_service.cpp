/*
 * Requests one sales report, its path chosen by the grouping, and hands back the body without
 * checking its form.
 */
#include "services/reportes_api_service.h"

async::Task<Json> ReportesApiService::ventasPor(TipoReporte tipo, QString desde, QString hasta) {
    QueryParams query;
    query.emplace_back(QStringLiteral("desde"), desde);
    query.emplace_back(QStringLiteral("hasta"), hasta);
    const ApiResponse r = co_await client_->get(tipo_reporte::path(tipo), query);
    co_return r.body;
}
