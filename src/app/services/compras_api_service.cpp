/*
 * Sends the purchase requests through the shared client and returns each JSON body unread, leaving
 * exceptions to the caller.
 */
#include "services/compras_api_service.h"

#include "core/network/api_endpoints.h"

async::Task<Json> ComprasApiService::listar() {
    QueryParams query;
    // The page is fixed, so callers get the first page only.
    query.emplace_back(QStringLiteral("page"), 1);
    const ApiResponse r = co_await client_->get(QStringLiteral("/compras"), std::move(query));
    co_return r.body;
}

async::Task<Json> ComprasApiService::ver(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::compra(id));
    co_return r.body;
}

async::Task<Json> ComprasApiService::crear(OrderedJson body) {
    const ApiResponse r = co_await client_->post(QStringLiteral("/compras"), std::move(body));
    co_return r.body;
}

async::Task<Json> ComprasApiService::anular(QString id, QString motivo) {
    OrderedJson body;
    // The reason is sent as given, even when empty; nothing is checked here.
    body["motivo"] = motivo;
    const ApiResponse r = co_await client_->post(ApiEndpoints::compraAnular(id), std::move(body));
    co_return r.body;
}
