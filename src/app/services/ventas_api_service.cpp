/*
 * Maps each sales operation to one request under "/ventas" and hands back the body of its answer
 * as Json. The query helpers build the parameters of the list and the product ranking; sale ids go
 * into paths made by ApiEndpoints. Reading the Json into models and dealing with request errors
 * are left to the caller.
 */
#include "services/ventas_api_service.h"

#include "core/network/api_endpoints.h"

namespace {

QueryParams ventasListQuery(const std::optional<QString> &estado) {
    QueryParams query;
    // With "anulada" the query is estado=anulada, then page=1; without a filter it is page=1
    // alone. A text that is set but empty is still sent.
    if (estado) query.emplace_back(QStringLiteral("estado"), *estado);
    query.emplace_back(QStringLiteral("page"), 1);
    return query;
}

QueryParams ventasPeriodoQuery(const QString &periodo) {
    QueryParams query;
    query.emplace_back(QStringLiteral("periodo"), periodo);
    return query;
}

} // namespace

async::Task<Json> VentasApiService::crear(OrderedJson pedido) {
    const ApiResponse r = co_await client_->post(QStringLiteral("/ventas"), std::move(pedido));
    co_return r.body;
}

async::Task<Json> VentasApiService::listar(std::optional<QString> estado) {
    const ApiResponse r = co_await client_->get(QStringLiteral("/ventas"), ventasListQuery(estado));
    co_return r.body;
}

async::Task<Json> VentasApiService::ver(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::venta(id));
    co_return r.body;
}

async::Task<Json> VentasApiService::anular(QString id, QString motivo) {
    // The reason goes in the body and the sale's id in the path.
    OrderedJson body;
    body["motivo"] = motivo;
    const ApiResponse r = co_await client_->post(ApiEndpoints::ventaAnular(id), body);
    co_return r.body;
}

async::Task<Json> VentasApiService::estadisticas() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/ventas/estadisticas"));
    co_return r.body;
}

async::Task<Json> VentasApiService::estadisticasMensuales() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/ventas/estadisticas-mensuales"));
    co_return r.body;
}

async::Task<Json> VentasApiService::productosMasVendidos(QString periodo) {
    const ApiResponse r =
        co_await client_->get(QStringLiteral("/ventas/productos-mas-vendidos"), ventasPeriodoQuery(periodo));
    co_return r.body;
}
