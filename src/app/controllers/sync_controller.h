#pragma once

// Decides when a synchronisation run happens and holds its outcome. Once built (when the top
// bar first shows its indicator) it starts a run at once, every 120 s and whenever a
// connection is reported, one run at a time, for as long as the container lives. Nothing runs
// while nobody is signed in.

#include "controllers/sync_state.h"
#include "core/async/subscription.h"
#include "core/async/timers.h"
#include "core/state/state.h"

#include <chrono>
#include <memory>

class SyncController : public state::Notifier<SyncState> {
public:
    static constexpr std::chrono::milliseconds kIntervalo{120000};

    SyncState build() override;
    // One attempt; returns at once while another runs or while signed out. Never fails: a
    // failed run becomes the error state.
    async::Task<void> sincronizar();

private:
    void lanzar();
    bool haySesion();

    std::unique_ptr<async::TimerHandle> periodico_;
    std::unique_ptr<async::TimerHandle> inicial_;
    async::Subscription cambios_;
    bool ocupado_ = false;
};

namespace sync_controller {
// Not released when unwatched: the controller, its timer and its subscription last until the
// container is disposed.
extern const state::NotifierProvider<SyncController> syncControllerProvider;
} // namespace sync_controller
