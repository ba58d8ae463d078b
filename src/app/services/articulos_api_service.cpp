/*
 * Wraps each request about articles in one coroutine that returns the answer's JSON body as it
 * came. Nothing here checks its shape, so callers must do so, and the client's errors reach them
 * unchanged. Exporting and importing differ in carrying a file, as raw bytes one way and as a
 * multipart form the other.
 */
#include "services/articulos_api_service.h"

#include "core/network/api_endpoints.h"

namespace {

QueryParams articulosSearchQuery(const std::optional<QString> &search) {
    QueryParams query;
    // An absent search and an empty one both send no parameter, which asks for the unfiltered
    // list; "agua" is sent as search=agua.
    if (search && !search->isEmpty()) query.emplace_back(QStringLiteral("search"), *search);
    return query;
}

} // namespace

async::Task<Json> ArticulosApiService::listar(std::optional<QString> search, std::shared_ptr<Cancelacion> cancelacion) {
    RequestOptions options;
    // The handle is shared, so a caller that kept its own copy can still use it while the request
    // is pending.
    options.cancelacion = std::move(cancelacion);
    const ApiResponse r =
        co_await client_->get(QStringLiteral("/articulos"), articulosSearchQuery(search), std::move(options));
    co_return r.body;
}

async::Task<Json> ArticulosApiService::ver(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::articulo(id));
    co_return r.body;
}

async::Task<Json> ArticulosApiService::crear(OrderedJson data) {
    const ApiResponse r = co_await client_->post(QStringLiteral("/articulos"), data);
    co_return r.body;
}

async::Task<Json> ArticulosApiService::actualizar(QString id, OrderedJson data) {
    const ApiResponse r = co_await client_->put(ApiEndpoints::articulo(id), data);
    co_return r.body;
}

async::Task<Json> ArticulosApiService::buscarPorCodigo(QString codigo) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::articuloBuscarCodigo(codigo));
    co_return r.body;
}

async::Task<Json> ArticulosApiService::ajustarStock(QString id, OrderedJson body) {
    const ApiResponse r = co_await client_->post(ApiEndpoints::articuloAjustarStock(id), std::move(body));
    co_return r.body;
}

async::Task<Json> ArticulosApiService::movimientos(QString id) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::articuloMovimientos(id));
    co_return r.body;
}

async::Task<QByteArray> ArticulosApiService::exportar() {
    RequestOptions options;
    // With this option the result is taken from `bytes`, not from the parsed `body`. The empty
    // QueryParams below only fills the place before the options.
    options.bytes = true;
    const ApiResponse r = co_await client_->get(QStringLiteral("/articulos/exportar"), QueryParams(), options);
    co_return r.bytes;
}

async::Task<Json> ArticulosApiService::importar(QByteArray bytes, QString fileName) {
    // The form lives in the coroutine's frame, so it outlasts the wait for the upload.
    MultipartForm form;
    form.addFile(QStringLiteral("archivo"), fileName, bytes);
    const ApiResponse r = co_await client_->postMultipart(QStringLiteral("/articulos/importar"), form);
    co_return r.body;
}

async::Task<Json> ArticulosApiService::actualizarPreciosMasivo(OrderedJson body) {
    const ApiResponse r = co_await client_->post(kActualizarPreciosMasivo, std::move(body));
    co_return r.body;
}
