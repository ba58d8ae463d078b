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
        const auto *prev = this->peek();
        this->setState(prev ? next.withPrevious(*prev) : next);
        if (!next.isLoading()) settled_.notifyAll();
    }
    // A result of the build that is running now will be dropped.
    void supersedeBuild() {
        ++token_;
        this->cancelRetry();
    }
    async::Waiters &settled() { return settled_; }

protected:
    void startLoading() { setAsyncState(AsyncValue<T>::loading()); }

    // Follows `task` to its end; only the latest build may store its outcome.
    void follow(async::Task<T> task, std::shared_ptr<void> keepAlive = {}) {
        run(std::static_pointer_cast<AsyncStateElement<T>>(this->shared_from_this()), ++token_, std::move(task),
            std::move(keepAlive));
    }
    void fail(std::exception_ptr error) {
        setAsyncState(AsyncValue<T>::error(error));
        this->scheduleRetry(error);
    }
    void onDisposed() override {
        ++token_;
        settled_.notifyAll();
    }

private:
    static async::Task<void> run(std::weak_ptr<AsyncStateElement<T>> weak, quint64 token, async::Task<T> task,
                                 std::shared_ptr<void> keepAlive) {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        keepAlive.reset();
        auto self = weak.lock();
        if (!self || !self->mounted() || self->token_ != token) co_return;
        if (error) {
            self->fail(error);
        } else {
            self->resetRetries();
            self->setAsyncState(AsyncValue<T>::data(std::move(*value)));
        }
    }

    quint64 token_ = 0;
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
        this->startLoading();
        try {
            this->follow(create_(this->ref(), this->key().arg.get()));
        } catch (...) {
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
    void build() override {
        this->startLoading();
        try {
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

    std::shared_ptr<N> notifier() {
        this->ensureBuilt();
        if (!notifier_) throw DisposedError();
        return notifier_;
    }

protected:
    void build() override {
        try {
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
        this->startLoading();
        try {
            if (!notifier_) {
                notifier_ = factory_(this->key().arg.get());
                notifier_->ref_ = this->ref();
                notifier_->element_ = std::static_pointer_cast<AsyncStateElement<T>>(this->shared_from_this());
            }
            this->follow(notifier_->build(), notifier_);
        } catch (...) {
            this->fail(std::current_exception());
        }
    }

private:
    Factory factory_;
    std::shared_ptr<N> notifier_;
};

template <typename T> async::Task<T> settledValue(std::shared_ptr<StatefulElement<AsyncValue<T>>> element) {
    auto e = std::static_pointer_cast<AsyncStateElement<T>>(element);
    while (true) {
        if (!e->mounted()) throw DisposedError();
        const AsyncValue<T> s = e->state();
        if (!s.isLoading()) {
            if (s.isError()) std::rethrow_exception(s.error());
            co_return s.value();
        }
        co_await e->settled().wait();
    }
}

template <typename N, typename E> std::shared_ptr<N> notifierOf(ContainerCore &c, const NotifierAccess<N, E> &a) {
    return std::static_pointer_cast<E>(c.elementFor(a.source.key(), a.source.definition()))->notifier();
}

} // namespace state::detail

namespace state {

template <typename T> AsyncValue<T> AsyncNotifier<T>::state() const {
    auto e = element_.lock();
    if (!e) throw DisposedError();
    return e->peek() ? *e->peek() : AsyncValue<T>();
}

template <typename T> void AsyncNotifier<T>::setState(AsyncValue<T> next) {
    auto e = element_.lock();
    if (!e || !e->mounted()) return;
    e->supersedeBuild();
    e->setAsyncState(std::move(next));
}

} // namespace state
