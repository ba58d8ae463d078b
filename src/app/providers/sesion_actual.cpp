/*
 * Reduces the sign-in state to a user and business key, and lets a provider depend on that key
 * alone instead of the whole user.
 */
#include "providers/sesion_actual.h"

#include "controllers/auth_controller.h"
#include "core/offline/database_location.h"

namespace sesion_actual {

Clave claveDe(const state::AsyncValue<std::optional<UserModel>> &estado) {
    const auto *user = estado.valueOrNull();
    if (!user || !*user) return Clave{};
    return Clave{(*user)->id, database_location::claveDeNegocio(**user)};
}

Clave watch(state::Ref &ref) { return ref.watch(auth_controller::authControllerProvider.select(claveDe)); }

} // namespace sesion_actual
