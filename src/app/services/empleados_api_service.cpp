/*
 * Builds the employee requests and returns their bodies as raw JSON, leaving checks and conversion
 * to EmpleadosRepository. Paths with an id come from ApiEndpoints, and the client is shared.
 */
#include "services/empleados_api_service.h"

#include "core/network/api_endpoints.h"

async::Task<Json> EmpleadosApiService::listar() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/empleados"));
    co_return r.body;
}

async::Task<Json> EmpleadosApiService::crear(std::optional<qint64> comision, QString email, QString name,
                                             QString password, QString role) {
    OrderedJson body;
    body["name"] = name;
    body["email"] = email;
    body["password"] = password;
    body["role"] = role;
    // The key is sent even without a commission, with null as its value.
    body["comision_porcentaje"] = comision ? OrderedJson(*comision) : OrderedJson();
    const ApiResponse r = co_await client_->post(QStringLiteral("/empleados"), body);
    co_return r.body;
}

// Nothing is added or checked here, so the caller decides which fields the update carries.
async::Task<Json> EmpleadosApiService::actualizar(QString id, OrderedJson body) {
    const ApiResponse r = co_await client_->put(ApiEndpoints::empleado(id), body);
    co_return r.body;
}

async::Task<Json> EmpleadosApiService::comisiones(QString desde, QString hasta) {
    QueryParams query;
    // Both limits go out as the text received; the repository formats the dates beforehand.
    query.emplace_back(QStringLiteral("desde"), desde);
    query.emplace_back(QStringLiteral("hasta"), hasta);
    const ApiResponse r = co_await client_->get(QStringLiteral("/empleados/comisiones"), query);
    co_return r.body;
}
