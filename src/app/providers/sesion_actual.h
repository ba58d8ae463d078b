#pragma once

// Who is signed in to which business. A provider that caches the business's data watches it
// so that another sign-in (another user or business) in the same run never shows the data
// of the one before.

#include "core/state/state.h"

#include <QString>

namespace sesion_actual {

struct Clave {
    QString userId;  // empty: nobody signed in
    QString comercio;
    bool operator==(const Clave &) const = default;
    bool vacia() const { return userId.isEmpty(); }
};

// The current key; the provider of `ref` is built again when it changes.
Clave watch(state::Ref &ref);

} // namespace sesion_actual
