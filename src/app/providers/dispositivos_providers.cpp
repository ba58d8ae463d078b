/*
 * Supplies the terminals repository and the session's list of terminals, which is read through it.
 * The list reader watches the session and the repository before it awaits the answer.
 */
#include "providers/dispositivos_providers.h"

#include "providers/auth_providers.h"
#include "providers/sesion_actual.h"

namespace dispositivos_providers {

const state::Provider<std::shared_ptr<DispositivosRepository>> dispositivosRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<DispositivosRepository>(
        std::make_shared<DispositivosApiService>(ref.watch(auth_providers::apiClientProvider)));
}};

namespace {

async::Task<std::vector<DispositivoModel>> listarDispositivos(state::Ref ref) {
    // Without a session the list is empty and no request is made.
    if (sesion_actual::watch(ref).vacia()) co_return std::vector<DispositivoModel>();
    auto repository = ref.watch(dispositivosRepositoryProvider);
    // A failure is not caught, so it shows as an error and not as an empty list.
    auto dispositivos = co_await repository->listar();
    co_return dispositivos;
}

} // namespace

const state::FutureProvider<std::vector<DispositivoModel>> dispositivosListProvider{
    listarDispositivos, {.name = "dispositivosListProvider", .sessionScoped = true}};

} // namespace dispositivos_providers
