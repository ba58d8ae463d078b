/*
 * Keeps the notices fresh by invalidating their provider, from a repeating timer and on each
 * return to the foreground. Both sources call the same closure and are torn down together when the
 * poll's provider is disposed. Nothing is fetched here: the invalidated provider does its own
 * reading.
 */
#include "providers/notificaciones_sondeo.h"

#include "core/async/subscription.h"
#include "core/async/timers.h"
#include "core/platform/platform.h"
#include "providers/notificaciones_providers.h"

#include <memory>

namespace notificaciones_sondeo {

namespace {

struct Sondeo {
    std::unique_ptr<async::TimerHandle> timer;
    async::Subscription ciclo;
};

bool iniciarSondeo(state::Ref ref) {
    auto refrescar = [ref]() mutable {
        try {
            ref.invalidate(notificaciones_providers::notificacionesProvider);
        } catch (...) {
            // The container is gone: nothing left to refresh.
        }
    };
    auto sondeo = std::make_shared<Sondeo>();
    sondeo->timer = async::periodic(kIntervalo, refrescar);
    // Without a lifecycle service the timer alone does the refreshing.
    if (auto lifecycle = platform::services().lifecycle) {
        sondeo->ciclo = lifecycle->changes().listen([refrescar](const platform::AppLifecycleState &s) mutable {
            if (s == platform::AppLifecycleState::resumed) refrescar();
        });
    }
    // This closure's copy of the pointer keeps the timer and subscription alive once the function
    // has returned.
    ref.onDispose([sondeo] {
        sondeo->timer.reset();
        sondeo->ciclo.cancel();
    });
    return true;
}

} // namespace

const state::Provider<bool> sondeoProvider{
    iniciarSondeo, {.autoDispose = true, .name = QStringLiteral("notificacionesSondeoProvider")}};

} // namespace notificaciones_sondeo
