/*
 * Loads the sales list, single sales, statistics and best sellers through one repository. The
 * selections are watched, so a new filter or period reruns its query. The repository is only read:
 * when it is remade, results already loaded stay, and the next run picks up the new one. Failures
 * pass through to the provider concerned.
 */
#include "providers/ventas_providers.h"

#include "providers/auth_providers.h"
#include "providers/sync_providers.h"

namespace ventas_providers {

namespace {

// Both dependencies are watched here, so a change of client or of the session's database remakes
// the repository. The API service is moved in, as nothing else here keeps it.
std::shared_ptr<VentasRepository> makeVentasRepository(state::Ref ref) {
    auto api = std::make_shared<VentasApiService>(ref.watch(auth_providers::apiClientProvider));
    return std::make_shared<VentasRepository>(std::move(api), std::make_shared<SecureStorageService>(),
                                              ref.watch(sync_providers::appDatabaseProvider));
}

async::Task<PaginatedResponse<VentaModel>> computeVentasList(state::Ref ref) {
    // Watched before the request starts and kept as a copy: choosing "anulada" while the full list
    // (none) is loading leaves that request alone and starts another run.
    const std::optional<QString> estado = ref.watch(ventaFiltroEstadoProvider);
    auto repository = ref.read(ventasRepositoryProvider);
    auto page = co_await repository->listar(estado);
    co_return page;
}

// The id is taken by value because the coroutine still needs it after the caller's argument may be
// gone.
async::Task<VentaModel> computeVentaDetail(state::Ref ref, QString id) {
    auto repository = ref.read(ventasRepositoryProvider);
    auto venta = co_await repository->ver(id);
    co_return venta;
}

async::Task<VentasEstadisticasModel> computeVentasEstadisticas(state::Ref ref) {
    auto repository = ref.read(ventasRepositoryProvider);
    auto estadisticas = co_await repository->estadisticas();
    co_return estadisticas;
}

async::Task<std::vector<EstadisticaMensualModel>> computeVentasEstadisticasMensuales(state::Ref ref) {
    auto repository = ref.read(ventasRepositoryProvider);
    auto meses = co_await repository->estadisticasMensuales();
    co_return meses;
}

async::Task<std::vector<ProductoMasVendidoModel>> computeProductosMasVendidos(state::Ref ref) {
    // Starts as "mes"; setting "dia" reruns this query alone, since no other one here watches the
    // period.
    const QString periodo = ref.watch(productoRankingPeriodoProvider);
    auto repository = ref.read(ventasRepositoryProvider);
    auto productos = co_await repository->productosMasVendidos(periodo);
    co_return productos;
}

} // namespace

const state::Provider<std::shared_ptr<VentasRepository>> ventasRepositoryProvider{
    makeVentasRepository, {.name = QStringLiteral("ventasRepositoryProvider")}};
const state::FutureProvider<PaginatedResponse<VentaModel>> ventasListProvider{
    computeVentasList, {.name = QStringLiteral("ventasListProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<VentaModel, QString> ventaDetailProvider{
    computeVentaDetail, {.name = QStringLiteral("ventaDetailProvider"), .sessionScoped = true}};
const state::FutureProvider<VentasEstadisticasModel> ventasEstadisticasProvider{
    computeVentasEstadisticas, {.name = QStringLiteral("ventasEstadisticasProvider"), .sessionScoped = true}};
const state::FutureProvider<std::vector<EstadisticaMensualModel>> ventasEstadisticasMensualesProvider{
    computeVentasEstadisticasMensuales, {.name = QStringLiteral("ventasEstadisticasMensualesProvider"), .sessionScoped = true}};
const state::FutureProvider<std::vector<ProductoMasVendidoModel>> productosMasVendidosProvider{
    computeProductosMasVendidos, {.name = QStringLiteral("productosMasVendidosProvider"), .sessionScoped = true}};

} // namespace ventas_providers
