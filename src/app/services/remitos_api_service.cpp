/*
 * Makes the delivery note requests on the shared client and returns each response body. Creating
 * and converting forward the caller's body, while cancelling builds one that holds only the
 * reason.
 */
#include "services/remitos_api_service.h"

#include "core/network/api_endpoints.h"

async::Task<Json> RemitosApiService::listar() {
    QueryParams query;
    // Fixed at the first page; callers have no way to ask for another.
    query.emplace_back(QStringLiteral("page"), 1);
    const ApiResponse r = co_await client_->get(QStringLiteral("/remitos"), std::move(query));
    co_return r.body;
}

async::Task<Json> RemitosApiService::ver(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::remito(id));
    co_return r.body;
}

async::Task<Json> RemitosApiService::crear(OrderedJson body) {
    const ApiResponse r = co_await client_->post(QStringLiteral("/remitos"), std::move(body));
    co_return r.body;
}

async::Task<Json> RemitosApiService::anular(QString id, QString motivo) {
    OrderedJson body;
    // The reason is sent as given, even when empty, so any check on it belongs to the caller.
    body["motivo"] = motivo;
    const ApiResponse r = co_await client_->post(ApiEndpoints::remitoAnular(id), std::move(body));
    co_return r.body;
}

async::Task<Json> RemitosApiService::convertirAVenta(QString id, OrderedJson body) {
    const ApiResponse r = co_await client_->post(ApiEndpoints::remitoConvertirVenta(id), std::move(body));
    co_return r.body;
}
