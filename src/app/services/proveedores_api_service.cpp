/*
 * Makes the supplier requests on the shared client and returns the bodies for
 * ProveedoresRepository to parse. Reads are GETs, a new supplier or payment is a POST and an edit
 * is a PUT. Bodies are moved through unchanged, so their keys are the caller's concern.
 */
#include "services/proveedores_api_service.h"

#include "core/network/api_endpoints.h"

async::Task<Json> ProveedoresApiService::listar(std::optional<QString> search) {
    QueryParams query;
    // Unset and empty both ask for the unfiltered list. The text is not trimmed, so a single space
    // is still sent as a search.
    if (search && !search->isEmpty()) query.emplace_back(QStringLiteral("search"), *search);
    const ApiResponse r = co_await client_->get(QStringLiteral("/proveedores"), std::move(query));
    co_return r.body;
}

async::Task<Json> ProveedoresApiService::ver(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::proveedor(id));
    co_return r.body;
}

async::Task<Json> ProveedoresApiService::crear(OrderedJson body) {
    const ApiResponse r = co_await client_->post(QStringLiteral("/proveedores"), std::move(body));
    co_return r.body;
}

async::Task<Json> ProveedoresApiService::actualizar(QString id, OrderedJson body) {
    const ApiResponse r = co_await client_->put(ApiEndpoints::proveedor(id), std::move(body));
    co_return r.body;
}

async::Task<Json> ProveedoresApiService::compras(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::proveedorCompras(id));
    co_return r.body;
}

async::Task<Json> ProveedoresApiService::cuentaCorriente(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::proveedorCuentaCorriente(id));
    co_return r.body;
}

async::Task<Json> ProveedoresApiService::registrarPago(QString id, OrderedJson body) {
    // The write's id is already in the body when it comes from
    // ProveedoresRepository::registrarPago; nothing is added here.
    const ApiResponse r = co_await client_->post(ApiEndpoints::proveedorPagos(id), std::move(body));
    co_return r.body;
}
