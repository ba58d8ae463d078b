/*
 * Fetches one sales report for two days written as ISO text and converts its rows, refusing an
 * answer that is not an array before any row is read.
 */
#include "services/reportes_repository.h"

#include "core/formato/mes.h"
#include "core/json/json_read.h"

async::Task<std::vector<ReporteFilaModel>> ReportesRepository::ventasPor(TipoReporte tipo, QDate desde, QDate hasta) {
    const Json body = co_await api_->ventasPor(tipo, mes::fechaIso(desde), mes::fechaIso(hasta));
    if (!body.is_array()) throw json_read::TypeError("Respuesta inválida: se esperaba una lista de filas");
    co_return json_read::objects(body, ReporteFilaModel::fromJson);
}
