/*
 * Pushes values to callbacks. A Stream wraps a function that starts a listening and returns its
 * Subscription; a StreamController records the listeners of its streams and calls them directly
 * from add and addError. Streams and subscriptions refer weakly to the controller's shared core,
 * so once that is gone listening yields an inactive Subscription and cancelling does nothing.
 * Nothing is buffered: a value added while nobody listens is lost. There is no locking, so adding,
 * listening and cancelling belong on one thread.
 */
#pragma once

#include "core/async/subscription.h"

#include <exception>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace async {

// A source of values over time. Listening starts delivery; the returned subscription stops it.
template <typename T> class Stream {
public:
    using OnData = std::function<void(const T &)>;
    using OnError = std::function<void(std::exception_ptr)>;
    using ListenFn = std::function<Subscription(OnData, OnError)>;

    Stream() = default; // never emits
    explicit Stream(ListenFn listen) : listen_(std::move(listen)) {}

    Subscription listen(OnData onData, OnError onError = {}) const {
        if (!listen_) return Subscription();
        // An empty handler becomes a no-op, so a listen function can call onError without testing
        // it.
        return listen_(std::move(onData), onError ? std::move(onError) : OnError([](std::exception_ptr) {}));
    }

    template <typename F> auto map(F f) const {
        using R = std::decay_t<std::invoke_result_t<F, const T &>>;
        // Captured by value, so the mapped stream does not depend on this object's lifetime. `f`
        // runs once per value for each listener.
        auto source = *this;
        return Stream<R>([source, f](typename Stream<R>::OnData onData, OnError onError) {
            return source.listen([f, onData](const T &v) { onData(f(v)); }, onError);
        });
    }

private:
    ListenFn listen_;
};

// A broadcast source: every listener gets the values added after it started listening.
template <typename T> class StreamController {
public:
    StreamController() : core_(std::make_shared<Core>()) {}

    // Called when the first listener arrives and when the last one leaves.
    void setOnListen(std::function<void()> f) { core_->onListen = std::move(f); }
    void setOnCancel(std::function<void()> f) { core_->onCancel = std::move(f); }

    Stream<T> stream() const {
        std::weak_ptr<Core> weak = core_;
        return Stream<T>([weak](typename Stream<T>::OnData onData, typename Stream<T>::OnError onError) {
            auto core = weak.lock();
            if (!core) return Subscription();
            const auto id = core->nextId++;
            core->listeners[id] = std::make_shared<Listener>(Listener{std::move(onData), std::move(onError)});
            // A size of 1 right after the insertion means the set was empty, so this fires again
            // whenever listeners return after all had left. The new listener is already registered
            // and receives what onListen adds.
            if (core->listeners.size() == 1 && core->onListen) core->onListen();
            return Subscription([weak, id] {
                auto c = weak.lock();
                if (!c) return;
                auto it = c->listeners.find(id);
                if (it == c->listeners.end()) return;
                // An add in progress still holds this listener in its snapshot; the flag stops it
                // from being called after the erase.
                it->second->active = false;
                c->listeners.erase(it);
                if (c->listeners.empty() && c->onCancel) c->onCancel();
            });
        });
    }

    void add(const T &value) {
        // Iterating a copy lets callbacks listen or cancel meanwhile; a listener that joins during
        // delivery misses this value.
        for (auto &l : snapshot())
            if (l->active) l->onData(value);
    }
    void addError(std::exception_ptr error) {
        for (auto &l : snapshot())
            if (l->active && l->onError) l->onError(error);
    }
    bool hasListener() const { return !core_->listeners.empty(); }

private:
    struct Listener {
        typename Stream<T>::OnData onData;
        typename Stream<T>::OnError onError;
        bool active = true;
    };
    struct Core {
        // Ids only grow, so map order is the order of listening.
        std::map<quint64, std::shared_ptr<Listener>> listeners;
        quint64 nextId = 1;
        std::function<void()> onListen, onCancel;
    };
    std::vector<std::shared_ptr<Listener>> snapshot() const {
        std::vector<std::shared_ptr<Listener>> out;
        for (auto &[id, l] : core_->listeners) out.push_back(l);
        return out;
    }
    std::shared_ptr<Core> core_;
};

} // namespace async
