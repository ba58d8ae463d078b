#include "providers/notificaciones_providers.h"

#include "providers/auth_providers.h"
#include "providers/sesion_actual.h"

namespace notificaciones_providers {

namespace {

async::Task<NotificacionesModel> leerNotificaciones(state::Ref ref) {
    if (sesion_actual::watch(ref).vacia()) co_return NotificacionesModel{};
    auto repository = ref.watch(notificacionesRepositoryProvider);
    try {
        auto notificaciones = co_await repository->listar();
        co_return notificaciones;
    } catch (...) {
    }
    co_return NotificacionesModel{};
}

async::Task<FaltantesModel> leerFaltantes(state::Ref ref) {
    auto repository = ref.watch(notificacionesRepositoryProvider);
    auto informe = co_await repository->faltantes();
    co_return informe;
}

} // namespace

const state::Provider<std::shared_ptr<NotificacionesRepository>> notificacionesRepositoryProvider{
    [](state::Ref ref) {
        return std::make_shared<NotificacionesRepository>(ref.watch(auth_providers::apiClientProvider));
    },
    {.name = QStringLiteral("notificacionesRepositoryProvider")}};

const state::FutureProvider<NotificacionesModel> notificacionesProvider{
    leerNotificaciones, {.name = QStringLiteral("notificacionesProvider"), .sessionScoped = true}};

const state::FutureProvider<FaltantesModel> faltantesProvider{
    leerFaltantes, {.autoDispose = true, .name = QStringLiteral("faltantesProvider"), .sessionScoped = true}};

} // namespace notificaciones_providers
