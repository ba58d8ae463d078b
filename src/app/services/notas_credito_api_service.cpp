/*
 * Makes the credit note requests on the shared client and returns each response body as it came.
 * Creating a note and listing those of a sale share one path and differ only in the verb, POST or
 * GET.
 */
#include "services/notas_credito_api_service.h"

#include "core/network/api_endpoints.h"

async::Task<Json> NotasCreditoApiService::crear(QString ventaId, OrderedJson body) {
    const ApiResponse r = co_await client_->post(ApiEndpoints::ventaNotasCredito(ventaId), std::move(body));
    co_return r.body;
}

async::Task<Json> NotasCreditoApiService::porVenta(QString ventaId) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::ventaNotasCredito(ventaId));
    co_return r.body;
}

async::Task<Json> NotasCreditoApiService::listar() {
    QueryParams query;
    query.emplace_back(QStringLiteral("page"), 1);
    const ApiResponse r = co_await client_->get(QStringLiteral("/notas-credito"), std::move(query));
    co_return r.body;
}
