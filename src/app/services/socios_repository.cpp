/*
 * Turns each member operation into one awaited request on the shared client and a model read from
 * its answer. The helpers build the query and the options: listar and historial ask for page 1,
 * while the other methods address a single member or post a new one. Nothing is caught here, so
 * failures travel through the awaiting task to the caller.
 */
#include "services/socios_repository.h"

#include "core/network/api_client.h"
#include "core/network/api_endpoints.h"

namespace {

// The first page, and the search text when there is one.
QueryParams consultaDeSocios(const QString &busqueda) {
    QueryParams query;
    query.emplace_back(QStringLiteral("page"), 1);
    // Trimming comes before the emptiness test, so " ana " searches for "ana" and a text of spaces
    // sends page=1 alone.
    const QString texto = busqueda.trimmed();
    if (!texto.isEmpty()) query.emplace_back(QStringLiteral("search"), texto);
    return query;
}

QueryParams primeraPaginaDeHistorial() {
    QueryParams query;
    query.emplace_back(QStringLiteral("page"), 1);
    return query;
}

RequestOptions historialComoBytes() {
    RequestOptions options;
    options.bytes = true;
    return options;
}

} // namespace

async::Task<PaginatedResponse<SocioModel>> SociosRepository::listar(QString busqueda) {
    const ApiResponse r = co_await client_->get(QStringLiteral("/gimnasio/socios"), consultaDeSocios(busqueda));
    co_return PaginatedResponse<SocioModel>::fromJson(r.body, SocioModel::fromJson);
}

async::Task<SocioModel> SociosRepository::ver(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::socio(id));
    co_return SocioModel::fromJson(r.body);
}

async::Task<SocioModel> SociosRepository::crear(OrderedJson cuerpo) {
    const ApiResponse r = co_await client_->post(QStringLiteral("/gimnasio/socios"), std::move(cuerpo));
    co_return SocioModel::fromJson(r.body);
}

async::Task<SocioModel> SociosRepository::actualizar(QString id, OrderedJson cuerpo) {
    const ApiResponse r = co_await client_->put(ApiEndpoints::socio(id), std::move(cuerpo));
    co_return SocioModel::fromJson(r.body);
}

async::Task<PaginatedResponse<SocioCambioModel>> SociosRepository::historial(QString id) {
    // The bytes option goes with paginaDeBytes, which reads r.bytes; the other methods read
    // r.body.
    const ApiResponse r = co_await client_->get(ApiEndpoints::socioHistorial(id), primeraPaginaDeHistorial(), historialComoBytes());
    co_return socio_cambio_model::paginaDeBytes(r.bytes);
}
