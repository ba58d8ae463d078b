/*
 * Reads the notices and the missing-stock report through one repository over the shared client.
 * The two differ in how they fail: the notices turn an exception from the request into a flagged
 * empty model, while the report lets it through to the provider. The sign-in state reaches the
 * notices through a selector, which limits what starts a new read.
 */
#include "providers/notificaciones_providers.h"

#include "controllers/auth_controller.h"
#include "providers/auth_providers.h"

#include <utility>

namespace notificaciones_providers {

namespace {

// Who is signed in and the business's name: the list is read again only when one changes.
using UsuarioYComercio = std::pair<std::optional<QString>, std::optional<QString>>;

UsuarioYComercio usuarioYComercio(const state::AsyncValue<std::optional<UserModel>> &estado) {
    const auto *user = estado.valueOrNull();
    // Two levels to test: the state may hold no value, and the value may be an empty optional.
    // Either gives a pair of empty optionals, and leerNotificaciones takes the empty id as signed
    // out.
    if (!user || !*user) return {};
    return {(*user)->id, (*user)->nombreComercio};
}

async::Task<NotificacionesModel> leerNotificaciones(state::Ref ref) {
    const UsuarioYComercio quien = ref.watch(auth_controller::authControllerProvider.select(usuarioYComercio));
    if (!quien.first) co_return NotificacionesModel{};
    auto repository = ref.watch(notificacionesRepositoryProvider);
    try {
        auto notificaciones = co_await repository->listar();
        co_return notificaciones;
    } catch (...) {
    }
    // Only a throw gets this far. The flag tells this empty model from the one for nobody signed
    // in.
    co_return NotificacionesModel{.lecturaFallida = true};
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
