/*
 * Serves the members section from one repository over the shared client: a page of members for the
 * search text, one member, and that member's change history. The list depends on the text through
 * a watch, so setting it is all a caller does to search. Detail and history are separate families
 * keyed by the same id, and neither refreshes the other.
 */
#include "providers/socios_providers.h"

#include "providers/auth_providers.h"

namespace socios_providers {

const state::Provider<std::shared_ptr<SociosRepository>> sociosRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<SociosRepository>(ref.watch(auth_providers::apiClientProvider));
}};

namespace {

async::Task<PaginatedResponse<SocioModel>> listarSociosBuscados(state::Ref ref) {
    // A change of text starts a new read; the empty text at first is passed on like any other.
    const QString busqueda = ref.watch(socioBusquedaProvider);
    auto repository = ref.watch(sociosRepositoryProvider);
    auto pagina = co_await repository->listar(busqueda);
    co_return pagina;
}

async::Task<SocioModel> verSocio(state::Ref ref, QString id) {
    auto repository = ref.watch(sociosRepositoryProvider);
    auto socio = co_await repository->ver(id);
    co_return socio;
}

async::Task<PaginatedResponse<SocioCambioModel>> historialDeSocio(state::Ref ref, QString id) {
    auto repository = ref.watch(sociosRepositoryProvider);
    auto pagina = co_await repository->historial(id);
    co_return pagina;
}

} // namespace

const state::FutureProvider<PaginatedResponse<SocioModel>> sociosListProvider{
    listarSociosBuscados, {.name = QStringLiteral("sociosListProvider"), .sessionScoped = true}};

const state::FutureProviderFamily<SocioModel, QString> socioDetailProvider{
    verSocio, {.name = QStringLiteral("socioDetailProvider"), .sessionScoped = true}};

const state::FutureProviderFamily<PaginatedResponse<SocioCambioModel>, QString> socioHistorialProvider{
    historialDeSocio, {.name = QStringLiteral("socioHistorialProvider"), .sessionScoped = true}};

} // namespace socios_providers
