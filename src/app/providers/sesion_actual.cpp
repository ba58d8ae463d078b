#include "providers/sesion_actual.h"

#include "controllers/auth_controller.h"

namespace sesion_actual {

Clave watch(state::Ref &ref) {
    using AuthState = state::AsyncValue<std::optional<UserModel>>;
    return ref.watch(auth_controller::authControllerProvider.select([](const AuthState &s) {
        const auto *user = s.valueOrNull();
        if (!user || !*user) return Clave{};
        return Clave{(*user)->id, (*user)->nombreComercio.value_or(QString())};
    }));
}

} // namespace sesion_actual
