/*
 * Holds the states of providers and fills them from plain functions, asynchronous functions,
 * streams or notifier objects. A synchronous failure is kept aside and rethrown when the state is
 * read, while an asynchronous one is itself stored as an error state. Builds that run a task
 * remember the number of their call, and the outcome is dropped if another call has begun
 * meanwhile. Notifier objects are owned by their element and write back to it through a weak
 * pointer, under the same call numbers.
 */
#pragma once

// The element kinds behind each provider kind.

#include "core/async/stream.h"
#include "core/state/notifier.h"

#include <QDebug>

namespace state::detail {

// Plain provider: a value made by a synchronous function.
template <typename T> class ValueElement final : public StatefulElement<T> {
public:
    using Create = std::function<T(Ref, const ArgBase *)>;
    ValueElement(std::weak_ptr<ContainerCore> c, ProviderKey k, Options o, Create create)
        : StatefulElement<T>(std::move(c), std::move(k), std::move(o)), create_(std::move(create)) {}

protected:
    // A failure does not clear a value stored earlier, but state() checks the error first and so
    // rethrows it until a later setState clears it.
    void build() override {
        try {
            this->setState(create_(this->ref(), this->key().arg.get()));
        } catch (...) {
            this->setSyncError(std::current_exception());
        }
    }

private:
    Create create_;
};

// Any element whose state is an AsyncValue<T>.
template <typename T> class AsyncStateElement : public StatefulElement<AsyncValue<T>> {
public:
    using StatefulElement<AsyncValue<T>>::StatefulElement;

    // Stores `next` with the past folded in; wakes those waiting for a settled state.
    void setAsyncState(AsyncValue<T> next) {
        // Points into the stored state, so the past must be folded in before store() moves that
        // state away.
        const auto *previous = this->peek();
        store(previous ? next.withPrevious(*previous) : std::move(next));
    }
    // Stores `next` as it is, without the past of the state before.
    void replaceAsyncState(AsyncValue<T> next) { store(std::move(next)); }
    async::Waiters &settled() { return settled_; }

protected:
    // Runs before a new state is stored (and before the listeners hear of it).
    virtual void willStore(const AsyncValue<T> *, const AsyncValue<T> &) {}
    // Within a build this is deferred: if a result is stored before the build returns, listeners
    // are called once, with the state before the loading one as previous.
    void startLoading() { setAsyncState(AsyncValue<T>::loading()); }

    // Follows `task`, begun by the build whose call is `call`, to its end; its outcome is
    // stored only while that call is the latest.
    void follow(quint64 call, async::Task<T> task, std::shared_ptr<void> keepAlive = {}) {
        // The task gets only a weak pointer to the element, so a slow computation does not keep a
        // released provider alive.
        run(std::static_pointer_cast<AsyncStateElement<T>>(this->shared_from_this()), call, std::move(task),
            std::move(keepAlive));
    }
    void fail(std::exception_ptr error) {
        setAsyncState(AsyncValue<T>::error(error));
        this->scheduleRetry(error);
    }
    // Without this, a settledValue waiting on a provider released while loading would have nothing
    // to wake it.
    void onDisposed() override { settled_.notifyAll(); }

private:
    void store(AsyncValue<T> stored) {
        // Read now because `stored` is moved from below. The order matters: willStore needs the
        // old state still in place, and the waiters must find the new one when they read again.
        const bool settled = !stored.isLoading();
        willStore(this->peek(), stored);
        this->setState(std::move(stored));
        if (settled) settled_.notifyAll();
    }

    // Static, with its arguments held by value, so that nothing after the await depends on an
    // element that may be gone by then.
    static async::Task<void> run(std::weak_ptr<AsyncStateElement<T>> weak, quint64 call, async::Task<T> task,
                                 std::shared_ptr<void> keepAlive) {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        // The computation is over, so the object it ran on may go now, before any listener runs.
        keepAlive.reset();
        auto self = weak.lock();
        // Drops failures as well as values, so an outdated build schedules no retry. If this build
        // is call 3 and a notifier's plain setState began call 4, whatever call 3 brings is
        // ignored.
        if (!self || !self->isLatestCall(call)) co_return;
        if (error) {
            self->fail(error);
        } else {
            self->resetRetries();
            self->setAsyncState(AsyncValue<T>::data(std::move(*value)));
        }
    }

    async::Waiters settled_;
};

// Future provider: a value made by an asynchronous function.
template <typename T> class FutureElement final : public AsyncStateElement<T> {
public:
    using Create = std::function<async::Task<T>(Ref, const ArgBase *)>;
    FutureElement(std::weak_ptr<ContainerCore> c, ProviderKey k, Options o, Create create)
        : AsyncStateElement<T>(std::move(c), std::move(k), std::move(o)), create_(std::move(create)) {}

protected:
    void build() override {
        // Taken before the create function runs, since that code could begin a later call, and
        // this build must then count as outdated.
        const quint64 call = this->latestCall();
        this->startLoading();
        try {
            this->follow(call, create_(this->ref(), this->key().arg.get()));
        } catch (...) {
            // A throw before any task is returned is handled like a failed task, retry included.
            this->fail(std::current_exception());
        }
    }

private:
    Create create_;
};

// Stream provider: the latest value of a stream.
template <typename T> class StreamElement final : public AsyncStateElement<T> {
public:
    using Create = std::function<async::Stream<T>(Ref, const ArgBase *)>;
    StreamElement(std::weak_ptr<ContainerCore> c, ProviderKey k, Options o, Create create)
        : AsyncStateElement<T>(std::move(c), std::move(k), std::move(o)), create_(std::move(create)) {}

protected:
    // Events carry no call number; the subscription is kept among the dependencies and goes when
    // they are forgotten. Errors are stored without scheduling a retry.
    void build() override {
        this->startLoading();
        try {
            // The element owns the subscription, so a strong pointer in its callbacks would form a
            // cycle and keep both alive.
            std::weak_ptr<AsyncStateElement<T>> weak =
                std::static_pointer_cast<AsyncStateElement<T>>(this->shared_from_this());
            auto stream = create_(this->ref(), this->key().arg.get());
            this->addDependency(stream.listen(
                [weak](const T &v) {
                    if (auto s = weak.lock()) s->setAsyncState(AsyncValue<T>::data(v));
                },
                [weak](std::exception_ptr e) {
                    if (auto s = weak.lock()) s->setAsyncState(AsyncValue<T>::error(e));
                }));
        } catch (...) {
            this->setAsyncState(AsyncValue<T>::error(std::current_exception()));
        }
    }

private:
    Create create_;
};

// Notifier provider.
template <typename N> class NotifierElement final : public StatefulElement<typename N::StateType> {
public:
    using Factory = std::function<std::shared_ptr<N>(const ArgBase *)>;
    NotifierElement(std::weak_ptr<ContainerCore> c, ProviderKey k, Options o, Factory factory)
        : StatefulElement<typename N::StateType>(std::move(c), std::move(k), std::move(o)),
          factory_(std::move(factory)) {}

    // Returns the object even when its build() threw, because only state() rethrows that error.
    std::shared_ptr<N> notifier() {
        this->ensureBuilt();
        if (!notifier_) throw DisposedError();
        return notifier_;
    }

protected:
    void build() override {
        try {
            // The object is made once and reused by later builds, so its own fields survive an
            // invalidation. Its links are set before build() is called, which may already use
            // them.
            if (!notifier_) {
                notifier_ = factory_(this->key().arg.get());
                notifier_->ref_ = this->ref();
                notifier_->element_ =
                    std::static_pointer_cast<StatefulElement<typename N::StateType>>(this->shared_from_this());
            }
            this->setState(notifier_->build());
        } catch (...) {
            this->setSyncError(std::current_exception());
        }
    }
    void forgetSession() override {
        StatefulElement<typename N::StateType>::forgetSession();
        // The member is emptied first, then the old object is cut off, because a running method
        // may still hold it. The cast is needed for access: detach() is protected, and the
        // friendship is granted in NotifierBase.
        if (auto old = std::exchange(notifier_, nullptr)) static_cast<NotifierBase &>(*old).detach();
    }

private:
    Factory factory_;
    std::shared_ptr<N> notifier_;
};

// Asynchronous notifier provider.
template <typename N> class AsyncNotifierElement final : public AsyncStateElement<typename N::ValueType> {
public:
    using T = typename N::ValueType;
    using Factory = std::function<std::shared_ptr<N>(const ArgBase *)>;
    AsyncNotifierElement(std::weak_ptr<ContainerCore> c, ProviderKey k, Options o, Factory factory)
        : AsyncStateElement<T>(std::move(c), std::move(k), std::move(o)), factory_(std::move(factory)) {}

    std::shared_ptr<N> notifier() {
        this->ensureBuilt();
        if (!notifier_) throw DisposedError();
        return notifier_;
    }

protected:
    void build() override {
        const quint64 call = this->latestCall();
        this->startLoading();
        try {
            if (!notifier_) {
                notifier_ = factory_(this->key().arg.get());
                notifier_->ref_ = this->ref();
                notifier_->element_ = std::static_pointer_cast<AsyncStateElement<T>>(this->shared_from_this());
            }
            // Passing the notifier along keeps it alive while its build() is suspended, even if a
            // session reset makes the element let go of it.
            this->follow(call, notifier_->build(), notifier_);
        } catch (...) {
            this->fail(std::current_exception());
        }
    }
    void willStore(const AsyncValue<T> *previous, const AsyncValue<T> &next) override {
        // There is no object yet when the very first build stores its loading state, so the hook
        // starts with the state after that.
        if (notifier_) static_cast<AsyncNotifier<T> &>(*notifier_).stateWillChange(previous, next);
    }
    void forgetSession() override {
        AsyncStateElement<T>::forgetSession();
        if (auto old = std::exchange(notifier_, nullptr)) static_cast<NotifierBase &>(*old).detach();
    }

private:
    Factory factory_;
    std::shared_ptr<N> notifier_;
};

template <typename T> async::Task<T> settledValue(std::shared_ptr<StatefulElement<AsyncValue<T>>> element) {
    // The cast is unchecked: the element must be an AsyncStateElement<T>.
    auto e = std::static_pointer_cast<AsyncStateElement<T>>(element);
    // Whoever awaits the value keeps the provider: an auto-dispose one is not released under it.
    async::Subscription awaiting = e->addListener([](const AsyncValue<T> *, const AsyncValue<T> &) {});
    while (true) {
        if (!e->mounted()) throw DisposedError();
        // A copy, since the stored state may be replaced at any time. state() also rebuilds an
        // invalidated provider, so the wait carries on with the new build.
        const AsyncValue<T> s = e->state();
        // A loading state is no answer even if it carries an older value: with 5 stored and a
        // refresh under way, the caller waits and gets the new 7.
        if (!s.isLoading()) {
            if (s.isError()) std::rethrow_exception(s.error());
            co_return s.value();
        }
        // Waking proves nothing by itself, as the provider may be released or loading again by
        // then; the loop checks both afresh.
        co_await e->settled().wait();
    }
}

// The unchecked cast relies on the source's definition making elements of type E.
template <typename N, typename E> std::shared_ptr<N> notifierOf(ContainerCore &c, const NotifierAccess<N, E> &a) {
    return std::static_pointer_cast<E>(c.elementFor(a.source.key(), a.source.definition()))->notifier();
}

} // namespace state::detail

namespace state {

// Uses peek(), so reading never starts a build and is possible from inside build(); before
// anything is stored it gives a default AsyncValue.
template <typename T> AsyncValue<T> AsyncNotifier<T>::state() const {
    auto e = element_.lock();
    if (!e) throw DisposedError();
    return e->peek() ? *e->peek() : AsyncValue<T>();
}

template <typename T> void AsyncNotifier<T>::setState(AsyncValue<T> next) {
    auto e = element_.lock();
    if (!e || !e->mounted()) return;
    // Must come before the store: with a build running as call 4, this begins call 5, and the
    // build's later answer is dropped. It also cancels a waiting retry.
    e->beginCall();
    e->setAsyncState(std::move(next));
}

// Begins no call, so one call can store several states in turn, such as loading and then data.
template <typename T> bool AsyncNotifier<T>::setState(const Call &call, AsyncValue<T> next) {
    auto e = element_.lock();
    if (!e || !call.current()) return false;
    e->setAsyncState(std::move(next));
    return true;
}

template <typename T> bool AsyncNotifier<T>::replaceState(const Call &call, AsyncValue<T> next) {
    auto e = element_.lock();
    if (!e || !call.current()) return false;
    e->replaceAsyncState(std::move(next));
    return true;
}

} // namespace state
