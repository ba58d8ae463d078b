#pragma once

#include "core/state/ref.h"

namespace state {

namespace detail {
template <typename T> class AsyncStateElement;
template <typename N> class NotifierElement;
template <typename N> class AsyncNotifierElement;
} // namespace detail

// Base of the objects that hold a notifier provider's state and logic.
class NotifierBase : public std::enable_shared_from_this<NotifierBase> {
public:
    virtual ~NotifierBase() = default;
    // False once the provider was released; asynchronous methods check it after each await.
    bool mounted() const { return ref_.mounted(); }
    Ref &ref() { return ref_; }

protected:
    // Keeps this notifier alive for the rest of an asynchronous method:
    //   auto keep = keepAlive();
    std::shared_ptr<NotifierBase> keepAlive() { return shared_from_this(); }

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
    // Replaces the state; does nothing once released.
    void setState(T next) {
        auto e = element_.lock();
        if (e && e->mounted()) e->setState(std::move(next));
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
    // Replaces the state (the past folded in). A build still running is superseded: its
    // result will not overwrite this state. Does nothing once released.
    void setState(AsyncValue<T> next);

private:
    template <typename> friend class detail::AsyncNotifierElement;
    std::weak_ptr<detail::AsyncStateElement<T>> element_;
};

} // namespace state
