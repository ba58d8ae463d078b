#pragma once

// What this computer remembers of the signed-in session outside the keychain, so that a start
// without connection can still open the front desk, and so that a business keeps its database
// whatever its name:
//   <data>/sesion.json                   which stored token it belongs to (its SHA-256, never the
//                                        token), the business chosen at sign-in (none when the
//                                        user has one) and that business's directory;
//   <data>/negocios/<clave>/usuario.json a copy of the user: name, business, roles, permissions.
// Nothing here is a secret. Failures to write go to the developer output; unreadable files
// read as nothing remembered.
//
//   sesion_local::recordar(token, user);                  // after every answer of the service
//   const auto r = sesion_local::recuerdo(token);        // at start: for this token only
//   sesion_local::olvidar();                             // at sign-out

#include "models/user_model.h"

#include <optional>

namespace sesion_local {

struct Recuerdo {
    std::optional<QString> tenantElegido; // the business chosen at sign-in
    std::optional<UserModel> usuario;     // the last copy of the user, read back
};

void recordar(const QString &token, const UserModel &user);
Recuerdo recuerdo(const QString &token);
void olvidar();

// The user as the service's user answer would carry it (what UserModel::fromJson reads).
Json comoJson(const UserModel &user);

} // namespace sesion_local
