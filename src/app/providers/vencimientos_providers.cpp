/*
 * Fetches expirations, absentees and the WhatsApp state for their watchers. The fetches watch one
 * repository provider, which watches the shared client, so a new client remakes the repository and
 * reruns the fetches in use. A failed request is caught nowhere here and becomes the failure of
 * its provider.
 */
#include "providers/vencimientos_providers.h"

#include "providers/auth_providers.h"

namespace vencimientos_providers {

namespace {

async::Task<VencimientosModel> listarVencimientos(state::Ref ref, QString estado) {
    auto repository = ref.watch(vencimientosRepositoryProvider);
    // The coroutine holds its own shared_ptr, so the repository lives until the request ends even
    // if the provider is remade meanwhile.
    auto vencimientos = co_await repository->listar(estado);
    co_return vencimientos;
}

} // namespace

// Each estado is its own entry with its own request and release.
const state::FutureProviderFamily<VencimientosModel, QString> vencimientosProvider{
    listarVencimientos,
    {.autoDispose = true, .name = QStringLiteral("vencimientosProvider"), .sessionScoped = true}};

const state::Provider<std::shared_ptr<VencimientosRepository>> vencimientosRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<VencimientosRepository>(ref.watch(auth_providers::apiClientProvider));
}};

namespace {

async::Task<AusentesModel> listarAusentes(state::Ref ref, int dias) {
    auto repository = ref.watch(vencimientosRepositoryProvider);
    auto ausentes = co_await repository->ausentes(dias);
    co_return ausentes;
}

async::Task<bool> leerWhatsappConectado(state::Ref ref) {
    auto repository = ref.watch(vencimientosRepositoryProvider);
    const bool conectado = co_await repository->whatsappConectado();
    co_return conectado;
}

} // namespace

const state::FutureProviderFamily<AusentesModel, int> ausentesProvider{
    listarAusentes, {.autoDispose = true, .name = QStringLiteral("ausentesProvider"), .sessionScoped = true}};

const state::FutureProvider<bool> whatsappConectadoProvider{
    leerWhatsappConectado,
    {.autoDispose = true, .name = QStringLiteral("whatsappConectadoProvider"), .sessionScoped = true}};

} // namespace vencimientos_providers
