/*
 * Serves supplier data from one repository: a list driven by the shared filter, and the record,
 * purchases and account looked up by supplier id. A change in the filter notifier makes the list
 * provider run again, because its coroutine watches the filter. The lookups by id do not depend on
 * the filter, so typing a search leaves them as they are.
 */
#include "controllers/proveedores_controller.h"

#include "providers/proveedores_providers.h"

namespace proveedores_controller {

namespace {

async::Task<PaginatedResponse<ProveedorModel>> proveedoresFiltrados(state::Ref ref) {
    // Watching is what ties the list to the search; with read, a new search text would not reload
    // it. The filter is copied, so a later change cannot alter the request already being built.
    const ProveedorFiltros filtros = ref.watch(proveedorFiltrosProvider);
    auto repository = ref.read(proveedores_providers::proveedoresRepositoryProvider);
    auto pagina = co_await repository->listar(filtros.search);
    co_return pagina;
}

async::Task<ProveedorModel> proveedorPorId(state::Ref ref, QString id) {
    auto repository = ref.read(proveedores_providers::proveedoresRepositoryProvider);
    auto proveedor = co_await repository->ver(id);
    co_return proveedor;
}

async::Task<PaginatedResponse<CompraModel>> comprasDelProveedor(state::Ref ref, QString id) {
    auto repository = ref.read(proveedores_providers::proveedoresRepositoryProvider);
    auto compras = co_await repository->compras(id);
    co_return compras;
}

async::Task<ProveedorCuentaCorrienteModel> cuentaDelProveedor(state::Ref ref, QString id) {
    auto repository = ref.read(proveedores_providers::proveedoresRepositoryProvider);
    auto cuenta = co_await repository->cuentaCorriente(id);
    co_return cuenta;
}

} // namespace

// The header declares this provider extern, which lets proveedoresFiltrados name it above its
// definition.
const state::NotifierProvider<ProveedorFiltrosNotifier> proveedorFiltrosProvider{
    {.name = QStringLiteral("proveedorFiltrosProvider"), .sessionScoped = true}};
const state::FutureProvider<PaginatedResponse<ProveedorModel>> proveedoresListProvider{
    proveedoresFiltrados, {.name = QStringLiteral("proveedoresListProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<ProveedorModel, QString> proveedorDetailProvider{
    proveedorPorId, {.name = QStringLiteral("proveedorDetailProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<PaginatedResponse<CompraModel>, QString> proveedorComprasProvider{
    comprasDelProveedor, {.name = QStringLiteral("proveedorComprasProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<ProveedorCuentaCorrienteModel, QString> proveedorCuentaCorrienteProvider{
    cuentaDelProveedor, {.name = QStringLiteral("proveedorCuentaCorrienteProvider"), .sessionScoped = true}};

} // namespace proveedores_controller
