/*
 * Loads delivery notes through the repository for two session-scoped providers, the listing and
 * single notes keyed by id. The repository is only read, so what is held changes through
 * invalidation or the end of the session.
 */
#include "controllers/remitos_controller.h"

#include "providers/remitos_providers.h"

namespace remitos_controller {

namespace {

async::Task<PaginatedResponse<RemitoModel>> primeraPaginaDeRemitos(state::Ref ref) {
    auto repository = ref.read(remitos_providers::remitosRepositoryProvider);
    auto pagina = co_await repository->listar();
    co_return pagina;
}

// A failure in ver leaves through the co_await and becomes the failure of this id's entry; the
// listing is unaffected.
async::Task<RemitoModel> remitoPorId(state::Ref ref, QString id) {
    auto repository = ref.read(remitos_providers::remitosRepositoryProvider);
    auto remito = co_await repository->ver(id);
    co_return remito;
}

} // namespace

const state::FutureProvider<PaginatedResponse<RemitoModel>> remitosListProvider{
    primeraPaginaDeRemitos, {.name = QStringLiteral("remitosListProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<RemitoModel, QString> remitoDetailProvider{
    remitoPorId, {.name = QStringLiteral("remitoDetailProvider"), .sessionScoped = true}};

} // namespace remitos_controller
