/*
 * Loads the data behind the catalogue screens through three coroutines that ask the articles
 * repository and hand back its answer. The list depends on the watched search filter, while the
 * detail and the stock movements depend on the id they are keyed by. No failure is caught here, so
 * it leaves through the task.
 */
#include "controllers/articulos_controller.h"

#include "core/network/cancelacion.h"
#include "providers/articulos_providers.h"

namespace articulos_controller {

namespace {

async::Task<PaginatedResponse<ArticuloModel>> computeArticulosList(state::Ref ref) {
    // Watched rather than read, so a new search text runs this function again; the repository
    // below is only read and triggers nothing.
    const ArticuloFilters filters = ref.watch(articuloFiltersProvider);
    auto repository = ref.read(articulos_providers::articulosRepositoryProvider);
    // A newer search (or closing the list) aborts this one's request.
    auto cancelacion = std::make_shared<Cancelacion>();
    // The callback holds its own shared pointer, so the token still exists after the coroutine has
    // finished.
    ref.onDispose([cancelacion] { cancelacion->cancelar(); });
    auto page = co_await repository->listar(filters.search, cancelacion);
    co_return page;
}

async::Task<ArticuloModel> computeArticuloDetail(state::Ref ref, QString id) {
    auto repository = ref.read(articulos_providers::articulosRepositoryProvider);
    auto articulo = co_await repository->ver(id);
    co_return articulo;
}

async::Task<std::vector<MovimientoStockModel>> computeArticuloMovimientos(state::Ref ref, QString id) {
    auto repository = ref.read(articulos_providers::articulosRepositoryProvider);
    auto movimientos = co_await repository->movimientos(id);
    co_return movimientos;
}

} // namespace

const state::FutureProvider<PaginatedResponse<ArticuloModel>> articulosListProvider{
    computeArticulosList, {.name = QStringLiteral("articulosListProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<ArticuloModel, QString> articuloDetailProvider{
    computeArticuloDetail, {.name = QStringLiteral("articuloDetailProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<std::vector<MovimientoStockModel>, QString> articuloMovimientosProvider{
    computeArticuloMovimientos, {.name = QStringLiteral("articuloMovimientosProvider"), .sessionScoped = true}};

} // namespace articulos_controller
