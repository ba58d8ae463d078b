/*
 * Supplies the invoicing repository and two records read through it for the session. Both readers
 * watch the session first and make no request when it is empty. They part on failure: the status
 * falls back to inactive, while the configuration lets the error through to its provider.
 */
#include "providers/arca_providers.h"

#include "providers/auth_providers.h"
#include "providers/sesion_actual.h"

namespace arca_providers {

namespace {

async::Task<ArcaEstado> leerEstadoArca(state::Ref ref) {
    if (sesion_actual::watch(ref).vacia()) co_return ArcaEstado::inactivo();
    auto repository = ref.watch(arcaRepositoryProvider);
    // The catch swallows any exception of the request and falls through to the inactive status
    // below. The two watches stay outside it, so their errors are not hidden.
    try {
        auto estado = co_await repository->estado();
        co_return estado;
    } catch (...) {
    }
    co_return ArcaEstado::inactivo();
}

async::Task<std::optional<ArcaConfiguracionModel>> leerConfiguracionArca(state::Ref ref) {
    if (sesion_actual::watch(ref).vacia()) co_return std::nullopt;
    auto repository = ref.watch(arcaRepositoryProvider);
    auto configuracion = co_await repository->configuracion();
    co_return configuracion;
}

} // namespace

const state::Provider<std::shared_ptr<ArcaRepository>> arcaRepositoryProvider{
    [](state::Ref ref) { return std::make_shared<ArcaRepository>(ref.watch(auth_providers::apiClientProvider)); },
    {.name = QStringLiteral("arcaRepositoryProvider")}};

const state::FutureProvider<ArcaEstado> arcaEstadoProvider{
    leerEstadoArca, {.name = QStringLiteral("arcaEstadoProvider"), .sessionScoped = true}};

const state::FutureProvider<std::optional<ArcaConfiguracionModel>> arcaConfiguracionProvider{
    leerConfiguracionArca, {.name = QStringLiteral("arcaConfiguracionProvider"), .sessionScoped = true}};

} // namespace arca_providers
