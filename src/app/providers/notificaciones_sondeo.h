#pragma once

// The one poll of the notices for the whole application: while some bell listens to it, the
// list is asked for again every 180 s and whenever the application returns to the
// foreground. However many pages (each with its own bell) are open, there is one timer and
// one lifecycle observer; both end when the last bell goes.

#include "core/state/state.h"

#include <chrono>

namespace notificaciones_sondeo {

inline constexpr std::chrono::seconds kIntervalo{180};

// Listen to it to keep the notices fresh; its value says nothing.
extern const state::Provider<bool> sondeoProvider;

} // namespace notificaciones_sondeo
