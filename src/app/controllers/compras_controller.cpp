/*
 * Provides the first page of purchases and single purchases by id, each from one repository call.
 * Nothing is watched, so a result stays until its provider is invalidated or its session scope
 * ends.
 */
#include "controllers/compras_controller.h"

#include "providers/compras_providers.h"

namespace compras_controller {

namespace {

async::Task<PaginatedResponse<CompraModel>> primeraPaginaDeCompras(state::Ref ref) {
    auto repository = ref.read(compras_providers::comprasRepositoryProvider);
    auto pagina = co_await repository->listar();
    co_return pagina;
}

// The id is held by value, so it stays valid while the coroutine waits.
async::Task<CompraModel> compraPorId(state::Ref ref, QString id) {
    auto repository = ref.read(compras_providers::comprasRepositoryProvider);
    auto compra = co_await repository->ver(id);
    co_return compra;
}

} // namespace

const state::FutureProvider<PaginatedResponse<CompraModel>> comprasListProvider{
    primeraPaginaDeCompras, {.name = QStringLiteral("comprasListProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<CompraModel, QString> compraDetailProvider{
    compraPorId, {.name = QStringLiteral("compraDetailProvider"), .sessionScoped = true}};

} // namespace compras_controller
