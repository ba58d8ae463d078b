/*
 * Lists plans and a member's memberships through one repository over the shared client. A single
 * function reads the plans, and its flag decides between the active ones and all of them.
 * Memberships are keyed by member id, one cached result per member.
 */
#include "providers/servicios_providers.h"

#include "providers/auth_providers.h"

namespace servicios_providers {

const state::Provider<std::shared_ptr<ServiciosRepository>> serviciosRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<ServiciosRepository>(ref.watch(auth_providers::apiClientProvider));
}};

namespace {

async::Task<std::vector<ServicioModel>> listarServicios(state::Ref ref, bool todos) {
    auto repository = ref.watch(serviciosRepositoryProvider);
    auto servicios = co_await repository->listar(todos);
    co_return servicios;
}

async::Task<std::vector<MembresiaModel>> membresiasDelSocio(state::Ref ref, QString socioId) {
    auto repository = ref.watch(serviciosRepositoryProvider);
    auto membresias = co_await repository->membresiasDe(socioId);
    co_return membresias;
}

} // namespace

// Two providers rather than a family keyed by the flag; each caches its own list, so a changed
// plan shows in both only when both are invalidated.
const state::FutureProvider<std::vector<ServicioModel>> serviciosActivosProvider{
    [](state::Ref ref) { return listarServicios(ref, false); },
    {.name = QStringLiteral("serviciosActivosProvider"), .sessionScoped = true}};

const state::FutureProvider<std::vector<ServicioModel>> serviciosTodosProvider{
    [](state::Ref ref) { return listarServicios(ref, true); },
    {.name = QStringLiteral("serviciosTodosProvider"), .sessionScoped = true}};

const state::FutureProviderFamily<std::vector<MembresiaModel>, QString> membresiasDeSocioProvider{
    membresiasDelSocio, {.name = QStringLiteral("membresiasDeSocioProvider"), .sessionScoped = true}};

} // namespace servicios_providers
