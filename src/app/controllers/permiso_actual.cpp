/*
 * Answers a permission test from the watched session state, false while no user is present.
 */
#include "controllers/permiso_actual.h"

#include "controllers/auth_controller.h"
#include "core/state/state.h"

namespace permiso_actual {

bool tiene(state::Consumer *consumer, const QString &clave) {
    const auto auth = consumer->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    // A null pointer means no session value is held, an empty optional that nobody is signed in;
    // both end the test before hasPermission.
    return user && *user && (*user)->hasPermission(clave);
}

} // namespace permiso_actual
