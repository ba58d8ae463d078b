#pragma once

#include "core/state/ref.h"

namespace state {

namespace detail {
template <typename T> class AsyncStateElement;
template <typename N> class NotifierElement;
template <typename N> class AsyncNotifierElement;
} // namespace detail

// One call of a notifier's method, begun by `beginCall`. It stays current until a later call
// begins (another `beginCall`, a plain `setState`, a build or an invalidation of the
// provider), the session is reset or the provider is released; only a current call may
// store its results.
class Call {
public:
    Call() = default;
    Call(std::weak_ptr<detail::ElementBase> element, quint64 ticket)
        : element_(std::move(element)), ticket_(ticket) {}
    bool current() const {
        auto e = element_.lock();
        return e && e->isLatestCall(ticket_);
    }

private:
    std::weak_ptr<detail::ElementBase> element_;
    quint64 ticket_ = 0;
};

// Base of the objects that hold a notifier provider's state and logic.
//
// Latest call wins: a method whose result arrives later than it began (a read of the service)
// takes a call first and stores through it, so an older, slower answer never overwrites the
// state a later call set:
//
//   async::Task<void> CajaController::refresh() {
//       auto keep = keepAlive();
//       const state::Call call = beginCall();
//       setState(call, CajaState::loading());
//       ... co_await ...
//       setState(call, CajaState::data(caja)); // dropped when a later call began
//   }
//
// The answer of a write is newer than any read still running: store it with the plain
// `setState`, which begins a call of its own and so supersedes the reads begun before it.
class NotifierBase : public std::enable_shared_from_this<NotifierBase> {
public:
    virtual ~NotifierBase() = default;
    // False once the provider was released or its session reset; asynchronous methods check
    // it after each await.
    bool mounted() const { return ref_.mounted(); }
    Ref &ref() { return ref_; }

protected:
    // Keeps this notifier alive for the rest of an asynchronous method:
    //   auto keep = keepAlive();
    std::shared_ptr<NotifierBase> keepAlive() { return shared_from_this(); }
    // Begins a call: every call begun before it (and a build still running) can no longer
    // store its result. A call of a released notifier is never current.
    Call beginCall() {
        auto e = ref_.element();
        if (!e || !e->mounted()) return Call();
        return Call(e, e->beginCall());
    }
    // Cut off from its provider (the session was reset): mounted() is false from now on.
    virtual void detach() { ref_ = Ref(); }

private:
    template <typename> friend class detail::NotifierElement;
    template <typename> friend class detail::AsyncNotifierElement;
    Ref ref_;
};

// Synchronous state of type T, built by `build` and changed with `setState`.
template <typename T> class Notifier : public NotifierBase {
public:
    using StateType = T;
    virtual T build() = 0;

    // The current state; throws DisposedError once released.
    T state() const {
        auto e = element_.lock();
        if (!e || !e->peek()) throw DisposedError();
        return *e->peek();
    }
    // Replaces the state and begins a call (see NotifierBase); does nothing once released.
    void setState(T next) {
        auto e = element_.lock();
        if (!e || !e->mounted()) return;
        e->beginCall();
        e->setState(std::move(next));
    }
    // Replaces the state only while `call` is current; answers whether it did.
    bool setState(const Call &call, T next) {
        auto e = element_.lock();
        if (!e || !call.current()) return false;
        e->setState(std::move(next));
        return true;
    }

protected:
    void detach() override {
        NotifierBase::detach();
        element_.reset();
    }

private:
    template <typename> friend class detail::NotifierElement;
    std::weak_ptr<detail::StatefulElement<T>> element_;
};

// Asynchronous state of T: `build` computes the first value; methods set loading, data or
// error states, which keep their past as the container does for every asynchronous state.
template <typename T> class AsyncNotifier : public NotifierBase {
public:
    using StateType = AsyncValue<T>;
    using ValueType = T;
    virtual async::Task<T> build() = 0;

    AsyncValue<T> state() const;
    // Replaces the state (the past folded in) and begins a call (see NotifierBase): a build
    // or a call still running will not overwrite it. Does nothing once released.
    void setState(AsyncValue<T> next);
    // Replaces the state only while `call` is current; answers whether it did.
    bool setState(const Call &call, AsyncValue<T> next);
    // The same, without the past: a loading or failed state that does not keep the value (and
    // the error) before it, for a state whose old value must not show through.
    bool replaceState(const Call &call, AsyncValue<T> next);

protected:
    // Runs before each new state is stored (from the build, a call or setState), before the
    // listeners hear of it. `previous` is the state before (none at first).
    virtual void stateWillChange(const AsyncValue<T> *previous, const AsyncValue<T> &next) {
        (void)previous;
        (void)next;
    }
    void detach() override {
        NotifierBase::detach();
        element_.reset();
    }

private:
    template <typename> friend class detail::AsyncNotifierElement;
    std::weak_ptr<detail::AsyncStateElement<T>> element_;
};

} // namespace state
