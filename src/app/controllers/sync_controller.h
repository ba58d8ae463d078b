#pragma once

// Decides when a synchronisation run happens and holds its outcome. Once built (when the top
// bar first shows its indicator) it starts a run at once, every 120 s, whenever a connection
// is reported and whenever a session begins or the service confirms one, one run at a time, for
// as long as the container lives. Nothing runs while nobody is signed in. A new session
// (another user or business) starts clean: the state goes back to its initial one and earlier
// waits are dropped. A run the service turns away for now (5xx, 408, 429) is tried
// again after a wait that doubles each time (15 s up to 10 min); until then other triggers
// are dropped.

#include "controllers/sync_state.h"
#include "core/async/subscription.h"
#include "core/async/timers.h"
#include "core/state/state.h"

#include <chrono>
#include <memory>

class SyncController : public state::Notifier<SyncState> {
public:
    static constexpr std::chrono::milliseconds kIntervalo{120000};
    static constexpr std::chrono::milliseconds kPrimeraEspera{15000};
    static constexpr std::chrono::milliseconds kEsperaMaxima{600000};

    // The wait after the n-th run in a row turned away for now (n from 1).
    static std::chrono::milliseconds esperaTras(int rechazosSeguidos);

    SyncState build() override;
    // One attempt; returns at once while another runs or while signed out. Never fails: a
    // failed run becomes the error state.
    async::Task<void> sincronizar();
    // A run asked for by the user before signing out: waits for the run under way, if any, and
    // does not wait out a refusal for now.
    async::Task<void> sincronizarAntesDeSalir();

private:
    void lanzar();
    void empezarDeCero();
    bool haySesion();
    bool sesionSinVerificar();
    // After a run: a refusal for now schedules the next try further away; anything else ends
    // the waiting.
    void programarReintento(bool demorada);

    std::unique_ptr<async::TimerHandle> periodico_;
    std::unique_ptr<async::TimerHandle> inicial_;
    std::unique_ptr<async::TimerHandle> reintento_;
    int rechazosSeguidos_ = 0;
    QDateTime noAntesDe_; // invalid: no wait
    async::Subscription cambios_;
    bool ocupado_ = false;
};

namespace sync_controller {
// Not released when unwatched: the controller, its timer and its subscription last until the
// container is disposed.
extern const state::NotifierProvider<SyncController> syncControllerProvider;
} // namespace sync_controller
