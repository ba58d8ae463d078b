/*
 * Turns each customer operation into one HTTP request on the shared client and hands back the JSON
 * body alone. The status is not looked at here, and an exception from the client passes through
 * co_await to the caller.
 */
#include "services/clientes_api_service.h"

#include "core/network/api_endpoints.h"

namespace {

QueryParams clientesSearchQuery(const std::optional<QString> &search) {
    QueryParams query;
    // The optional is tested before it is read. Only an exactly empty text is dropped: " " still
    // goes out as a search, since nothing is trimmed.
    if (search && !search->isEmpty()) query.emplace_back(QStringLiteral("search"), *search);
    return query;
}

} // namespace

async::Task<Json> ClientesApiService::listar(std::optional<QString> search) {
    const ApiResponse r = co_await client_->get(QStringLiteral("/clientes"), clientesSearchQuery(search));
    co_return r.body;
}

async::Task<Json> ClientesApiService::ver(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::cliente(id));
    co_return r.body;
}

async::Task<Json> ClientesApiService::crear(OrderedJson body) {
    // The body is moved into the request, so a caller that needs it afterwards must pass a copy,
    // as ClientesRepository::crear does.
    const ApiResponse r = co_await client_->post(QStringLiteral("/clientes"), std::move(body));
    co_return r.body;
}

async::Task<Json> ClientesApiService::actualizar(QString id, OrderedJson body) {
    const ApiResponse r = co_await client_->put(ApiEndpoints::cliente(id), std::move(body));
    co_return r.body;
}

async::Task<Json> ClientesApiService::cuentaCorriente(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::clienteCuentaCorriente(id));
    co_return r.body;
}

async::Task<Json> ClientesApiService::estadisticas(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::clienteEstadisticas(id));
    co_return r.body;
}

async::Task<Json> ClientesApiService::ventas(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::clienteVentas(id));
    co_return r.body;
}

async::Task<Json> ClientesApiService::registrarPago(QString id, OrderedJson body) {
    const ApiResponse r = co_await client_->post(ApiEndpoints::clientePagos(id), std::move(body));
    co_return r.body;
}
