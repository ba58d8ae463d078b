/*
 * Answers false unless the state holds a value, that value holds a user, and the user has the
 * permission.
 */
#include "screens/articulos/articulos_permiso.h"

#include "models/permission_keys.h"

namespace articulos_permiso {

bool puedeModificar(const state::AsyncValue<std::optional<UserModel>> &auth) {
    const auto *user = auth.valueOrNull();
    return user && *user && (*user)->hasPermission(permission_keys::modificarArticulos);
}

} // namespace articulos_permiso
