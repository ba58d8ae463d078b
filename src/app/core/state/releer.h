#pragma once

// A page's refresh: invalidates a provider and waits for its new value. A failure is left to
// the page, which shows it from the provider's state.
//   new RefreshAction(this, [this] { return state::releer(consumer_, articulosListProvider); });
// `provider` must outlive the wait (the global providers do).

#include "core/async/tasks.h"
#include "core/state/consumer.h"

namespace state {

template <typename P> async::Task<void> releer(Consumer *consumer, const P &provider) {
    consumer->invalidate(provider);
    auto espera = consumer->read(provider.future());
    try {
        co_await std::move(espera);
    } catch (...) {
        // The page shows the failure.
    }
}

} // namespace state
