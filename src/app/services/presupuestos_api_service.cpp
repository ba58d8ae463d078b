/*
 * Sends the quote requests on the shared client and returns the response bodies. Creating,
 * updating and converting take a body built by the caller and move it into the request, while
 * cancelling builds its own from the reason. Duplicating and asking for the link are POSTs without
 * a body.
 */
#include "services/presupuestos_api_service.h"

#include "core/network/api_endpoints.h"

async::Task<Json> PresupuestosApiService::listar() {
    QueryParams query;
    // The page is fixed, so later pages cannot be reached through this method.
    query.emplace_back(QStringLiteral("page"), 1);
    const ApiResponse r = co_await client_->get(QStringLiteral("/presupuestos"), std::move(query));
    co_return r.body;
}

async::Task<Json> PresupuestosApiService::ver(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::presupuesto(id));
    co_return r.body;
}

async::Task<Json> PresupuestosApiService::crear(OrderedJson body) {
    const ApiResponse r = co_await client_->post(QStringLiteral("/presupuestos"), std::move(body));
    co_return r.body;
}

async::Task<Json> PresupuestosApiService::actualizar(QString id, OrderedJson body) {
    // The body that PresupuestosRepository::cuerpo builds holds all its keys, so a value cleared
    // in an edit arrives here as an explicit null.
    const ApiResponse r = co_await client_->put(ApiEndpoints::presupuesto(id), std::move(body));
    co_return r.body;
}

async::Task<Json> PresupuestosApiService::anular(QString id, QString motivo) {
    OrderedJson body;
    body["motivo"] = motivo;
    const ApiResponse r = co_await client_->post(ApiEndpoints::presupuestoAnular(id), std::move(body));
    co_return r.body;
}

async::Task<Json> PresupuestosApiService::duplicar(QString id) {
    const ApiResponse r = co_await client_->postEmpty(ApiEndpoints::presupuestoDuplicar(id));
    co_return r.body;
}

async::Task<Json> PresupuestosApiService::enlace(QString id) {
    const ApiResponse r = co_await client_->postEmpty(ApiEndpoints::presupuestoEnlace(id));
    co_return r.body;
}

async::Task<Json> PresupuestosApiService::convertirAVenta(QString id, OrderedJson body) {
    const ApiResponse r = co_await client_->post(ApiEndpoints::presupuestoConvertirVenta(id), std::move(body));
    co_return r.body;
}
