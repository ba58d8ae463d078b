/*
 * Loads credit notes through the repository for two session-scoped providers, one keyed by sale id
 * and one for the general listing. Both coroutines take the repository with read, not watch, so a
 * change of the repository provider does not by itself reload the notes.
 */
#include "controllers/notas_credito_controller.h"

#include "providers/notas_credito_providers.h"

namespace notas_credito_controller {

namespace {

// The id is taken by value, so the coroutine owns its copy across the co_await.
async::Task<std::vector<NotaCreditoModel>> notasDeLaVenta(state::Ref ref, QString ventaId) {
    auto repository = ref.read(notas_credito_providers::notasCreditoRepositoryProvider);
    auto notas = co_await repository->porVenta(ventaId);
    co_return notas;
}

async::Task<PaginatedResponse<NotaCreditoModel>> primeraPaginaDeNotas(state::Ref ref) {
    auto repository = ref.read(notas_credito_providers::notasCreditoRepositoryProvider);
    auto pagina = co_await repository->listar();
    co_return pagina;
}

} // namespace

const state::FutureProviderFamily<std::vector<NotaCreditoModel>, QString> notasCreditoPorVentaProvider{
    notasDeLaVenta, {.name = QStringLiteral("notasCreditoPorVentaProvider"), .sessionScoped = true}};
const state::FutureProvider<PaginatedResponse<NotaCreditoModel>> notasCreditoListProvider{
    primeraPaginaDeNotas, {.name = QStringLiteral("notasCreditoListProvider"), .sessionScoped = true}};

} // namespace notas_credito_controller
