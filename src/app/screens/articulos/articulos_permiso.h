#pragma once

// Who may change the catalogue: the signed-in user with "modificar_articulos" (an
// administrator passes every permission test). Nobody signed in may not.

#include "core/state/async_value.h"
#include "models/user_model.h"

#include <optional>

namespace articulos_permiso {

bool puedeModificar(const state::AsyncValue<std::optional<UserModel>> &auth);

} // namespace articulos_permiso
