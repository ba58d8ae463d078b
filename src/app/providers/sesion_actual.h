#pragma once

// Who is signed in to which business. The sign-in state resets the session-scoped providers
// whenever this key changes (sign-in, sign-out, another business). A provider that must ask
// nothing while nobody is signed in watches it.

#include "core/state/state.h"

#include <QString>

#include <optional>

struct UserModel;

namespace sesion_actual {

struct Clave {
    QString userId;  // empty: nobody signed in
    QString negocio; // the business's stable identity (database_location::claveDeNegocio)
    bool operator==(const Clave &) const = default;
    bool vacia() const { return userId.isEmpty(); }
};

// The key of a sign-in state: empty when it holds no user (a loading or failed state keeps
// the user before it).
Clave claveDe(const state::AsyncValue<std::optional<UserModel>> &estado);

// The current key; the provider of `ref` is built again when it changes.
Clave watch(state::Ref &ref);

} // namespace sesion_actual
