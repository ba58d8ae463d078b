/*
 * Loads quotes through the repository for two session-scoped providers: the listing, and single
 * quotes keyed by id. Neither coroutine watches anything, so a loaded value follows later writes
 * only when its provider is invalidated.
 */
#include "controllers/presupuestos_controller.h"

#include "providers/presupuestos_providers.h"

namespace presupuestos_controller {

namespace {

async::Task<PaginatedResponse<PresupuestoModel>> primeraPaginaDePresupuestos(state::Ref ref) {
    auto repository = ref.read(presupuestos_providers::presupuestosRepositoryProvider);
    auto pagina = co_await repository->listar();
    co_return pagina;
}

// The id is the family's key, so each quote is held apart and can be invalidated without reloading
// the others.
async::Task<PresupuestoModel> unPresupuesto(state::Ref ref, QString id) {
    auto repository = ref.read(presupuestos_providers::presupuestosRepositoryProvider);
    auto presupuesto = co_await repository->ver(id);
    co_return presupuesto;
}

} // namespace

const state::FutureProvider<PaginatedResponse<PresupuestoModel>> presupuestosListProvider{
    primeraPaginaDePresupuestos, {.name = QStringLiteral("presupuestosListProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<PresupuestoModel, QString> presupuestoDetailProvider{
    unPresupuesto, {.name = QStringLiteral("presupuestoDetailProvider"), .sessionScoped = true}};

} // namespace presupuestos_controller
