#pragma once

#include "core/state/providers.h"

namespace state {

// Holds the state of every provider read through it. One per run; tests make their own.
class ProviderContainer {
public:
    explicit ProviderContainer(std::vector<Override> overrides = {});
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    template <typename S> S read(const ProviderBase<S> &p) { return detail::elementOf(*core_, p)->state(); }
    template <typename S, typename R> R read(const Selected<S, R> &sel) { return sel.pick(read(sel.source)); }
    template <typename T> async::Task<T> read(const FutureAccess<T> &f) {
        return detail::settledValue<T>(detail::elementOf(*core_, f.source));
    }
    template <typename N, typename E> std::shared_ptr<N> read(const NotifierAccess<N, E> &a) {
        return detail::notifierOf(*core_, a);
    }

    // Calls `listener(previous, next)` on every change of `p` until the subscription ends.
    // Listening keeps an auto-dispose provider alive.
    template <typename S>
    async::Subscription listen(const ProviderBase<S> &p, std::function<void(const S *, const S &)> listener,
                               bool fireImmediately = false) {
        auto element = detail::elementOf(*core_, p);
        element->ensureBuilt();
        auto sub = element->addListener(listener);
        if (fireImmediately) listener(nullptr, element->state());
        return sub;
    }

    template <typename S> void invalidate(const ProviderBase<S> &p) { core_->invalidate(p.key()); }
    template <typename Family> void invalidateFamily(const Family &f) { core_->invalidateFamily(f.identity()); }

    // Whether `p` currently has state in this container (it was read and not released).
    template <typename S> bool exists(const ProviderBase<S> &p) const { return core_->existing(p.key()) != nullptr; }

    // Runs what was scheduled for the next turn of the event loop (rebuilds, releases).
    void flush() { core_->flush(); }
    // Releases every provider, newest first.
    void dispose() { core_->disposeAll(); }
    // Resets every session-scoped provider (see Options::sessionScoped).
    void resetSession(bool signedIn) { core_->resetSession(signedIn); }

    std::weak_ptr<detail::ContainerCore> core() const { return core_; }

private:
    std::shared_ptr<detail::ContainerCore> core_;
};

// The container that widgets use when they are created: set by the entry routine for the run
// and by each test for its own container.
ProviderContainer &container();
bool hasContainer();

class ProviderScope {
public:
    explicit ProviderScope(ProviderContainer &c);
    ~ProviderScope();
    ProviderScope(const ProviderScope &) = delete;
    ProviderScope &operator=(const ProviderScope &) = delete;

private:
    ProviderContainer *previous_;
};

} // namespace state
