#pragma once

#include "core/state/async_value.h"
#include "core/state/detail.h"

namespace state {

// A provider as seen by readers: a key into the container and the definition that builds it.
template <typename S> class ProviderBase {
public:
    using State = S;
    ProviderBase(std::shared_ptr<const detail::DefinitionBase> def, detail::ProviderKey key)
        : def_(std::move(def)), key_(std::move(key)) {}

    const detail::ProviderKey &key() const { return key_; }
    const std::shared_ptr<const detail::DefinitionBase> &definition() const { return def_; }
    const QString &name() const { return def_->options.name; }

    // A part of the state: a watcher of it is rebuilt only when that part changes.
    template <typename F> auto select(F f) const;

private:
    std::shared_ptr<const detail::DefinitionBase> def_;
    detail::ProviderKey key_;
};

template <typename S, typename R> struct Selected {
    ProviderBase<S> source;
    std::function<R(const S &)> pick;
};

template <typename S> template <typename F> auto ProviderBase<S>::select(F f) const {
    using R = std::decay_t<std::invoke_result_t<F, const S &>>;
    return Selected<S, R>{*this, std::function<R(const S &)>(std::move(f))};
}

// `provider.notifier()`: the object that holds a notifier provider's logic.
template <typename N, typename Element> struct NotifierAccess {
    ProviderBase<typename N::StateType> source;
};

// `provider.future()`: the settled value of an asynchronous provider, as a task.
template <typename T> struct FutureAccess {
    ProviderBase<AsyncValue<T>> source;
};

namespace detail {
template <typename S> std::shared_ptr<StatefulElement<S>> elementOf(ContainerCore &c, const ProviderBase<S> &p) {
    return std::static_pointer_cast<StatefulElement<S>>(c.elementFor(p.key(), p.definition()));
}
template <typename T> async::Task<T> settledValue(std::shared_ptr<StatefulElement<AsyncValue<T>>> element);
template <typename N, typename E> std::shared_ptr<N> notifierOf(ContainerCore &c, const NotifierAccess<N, E> &a);
} // namespace detail

// What a provider's build (and a notifier) uses to reach other providers.
class Ref {
public:
    Ref() = default;
    Ref(std::weak_ptr<detail::ElementBase> self, std::weak_ptr<detail::ContainerCore> container)
        : self_(std::move(self)), container_(std::move(container)) {}

    bool mounted() const {
        auto s = self_.lock();
        return s && s->mounted();
    }

    // The state of `p`; this provider is built again when it changes.
    template <typename S> S watch(const ProviderBase<S> &p) {
        auto self = alive();
        auto element = detail::elementOf(*core(), p);
        element->ensureBuilt();
        std::weak_ptr<detail::ElementBase> weak = self;
        self->addDependency(element->addListener([weak](const S *, const S &) {
            if (auto s = weak.lock()) s->invalidate();
        }));
        return element->state();
    }

    // A part of the state of a provider; this provider is built again only when it changes.
    template <typename S, typename R> R watch(const Selected<S, R> &sel) {
        auto self = alive();
        auto element = detail::elementOf(*core(), sel.source);
        element->ensureBuilt();
        std::weak_ptr<detail::ElementBase> weak = self;
        auto pick = sel.pick;
        self->addDependency(element->addListener([weak, pick](const S *previous, const S &next) {
            if (previous && pick(*previous) == pick(next)) return;
            if (auto s = weak.lock()) s->invalidate();
        }));
        return pick(element->state());
    }

    // The settled value of an asynchronous provider. This provider is built again when that
    // one begins a new computation or changes its settled value; not when the computation
    // this build awaits ends.
    template <typename T> async::Task<T> watch(const FutureAccess<T> &f) {
        auto self = alive();
        auto element = detail::elementOf(*core(), f.source);
        element->ensureBuilt();
        std::weak_ptr<detail::ElementBase> weak = self;
        self->addDependency(element->addListener([weak](const AsyncValue<T> *previous, const AsyncValue<T> &) {
            if (previous && previous->isLoading()) return;
            if (auto s = weak.lock()) s->invalidate();
        }));
        return detail::settledValue<T>(element);
    }

    template <typename S> S read(const ProviderBase<S> &p) { return detail::elementOf(*core(), p)->state(); }
    template <typename S, typename R> R read(const Selected<S, R> &sel) { return sel.pick(read(sel.source)); }
    template <typename T> async::Task<T> read(const FutureAccess<T> &f) {
        return detail::settledValue<T>(detail::elementOf(*core(), f.source));
    }
    template <typename N, typename E> std::shared_ptr<N> read(const NotifierAccess<N, E> &a) {
        return detail::notifierOf(*core(), a);
    }

    // Calls `listener(previous, next)` on every change of `p` while this provider lives.
    template <typename S>
    void listen(const ProviderBase<S> &p, std::function<void(const S *, const S &)> listener,
                bool fireImmediately = false) {
        auto self = alive();
        auto element = detail::elementOf(*core(), p);
        element->ensureBuilt();
        self->addDependency(element->addListener(listener));
        if (fireImmediately) listener(nullptr, element->state());
    }

    template <typename S> void invalidate(const ProviderBase<S> &p) { core()->invalidate(p.key()); }
    template <typename Family> void invalidateFamily(const Family &f) { core()->invalidateFamily(f.identity()); }
    void invalidateSelf() {
        if (auto s = self_.lock()) s->invalidate();
    }
    void onDispose(std::function<void()> f) { alive()->addDisposer(std::move(f)); }

    // Resets every session-scoped provider of the container (see Options::sessionScoped);
    // `signedIn`: whether a session begins (a sign-in) or none is left (a sign-out).
    void resetSession(bool signedIn) { core()->resetSession(signedIn); }

    // The provider this ref belongs to; none once released.
    std::shared_ptr<detail::ElementBase> element() const { return self_.lock(); }

private:
    std::shared_ptr<detail::ElementBase> alive() const {
        auto s = self_.lock();
        if (!s || !s->mounted()) throw DisposedError();
        return s;
    }
    std::shared_ptr<detail::ContainerCore> core() const {
        auto c = container_.lock();
        if (!c || c->disposed()) throw DisposedError();
        return c;
    }

    std::weak_ptr<detail::ElementBase> self_;
    std::weak_ptr<detail::ContainerCore> container_;
};

} // namespace state
