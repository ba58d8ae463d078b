#pragma once

// Internals of the provider container: keys, definitions and the element that holds one
// provider's state inside one container. Code outside core/state uses state.h instead.

#include "core/async/subscription.h"
#include "core/async/tasks.h"
#include "core/async/timers.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <concepts>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace state {

class Ref;

// Decides whether a failed asynchronous computation is tried again: given the number of
// retries already made and the failure, the delay before the next try, or none to stop.
using RetryFn = std::function<std::optional<std::chrono::milliseconds>(int retries, std::exception_ptr error)>;

// 10 tries, 200 ms doubling, capped at 6.4 s.
std::optional<std::chrono::milliseconds> defaultRetry(int retries, std::exception_ptr error);

struct Options {
    bool autoDispose = false; // released when nothing watches or listens to it any more
    RetryFn retry;            // empty: defaultRetry
    QString name;             // for messages
    // Holds a user's or business's data: reset whenever the sign-in state changes user or
    // business (ContainerCore::resetSession). A reset releases it when nobody listens;
    // otherwise it forgets its state with its past and its notifier object, and builds again
    // (at once after a sign-in, on the next read after a sign-out). Mark every provider kept
    // for the run that holds business data, and those derived from them:
    //   {.name = QStringLiteral("cajaHistorialProvider"), .sessionScoped = true}
    bool sessionScoped = false;
};

// Raised by a provider that depends on itself.
class CircularDependencyError : public std::logic_error {
public:
    explicit CircularDependencyError(const QString &name)
        : std::logic_error(("Dependencia circular en " + name).toStdString()) {}
};

// Raised when a disposed provider or a disposed container is used.
class DisposedError : public std::logic_error {
public:
    DisposedError() : std::logic_error("El proveedor ya fue liberado") {}
};

namespace detail {

// The argument of a family member, compared by value.
struct ArgBase {
    virtual ~ArgBase() = default;
    virtual size_t hash() const = 0;
    virtual bool equals(const ArgBase &other) const = 0;
};

template <typename A> struct ArgHolder final : ArgBase {
    explicit ArgHolder(A v) : value(std::move(v)) {}
    size_t hash() const override {
        if constexpr (requires(const A &a) { std::hash<A>{}(a); })
            return std::hash<A>{}(value);
        else
            return static_cast<size_t>(qHash(value));
    }
    bool equals(const ArgBase &other) const override {
        auto *o = dynamic_cast<const ArgHolder<A> *>(&other);
        return o && o->value == value;
    }
    A value;
};

template <typename A> const A &argOf(const ArgBase *arg) { return static_cast<const ArgHolder<A> *>(arg)->value; }

struct ProviderKey {
    const void *identity = nullptr;     // the definition (or family) this key belongs to
    std::shared_ptr<const ArgBase> arg; // family members only
    bool operator==(const ProviderKey &o) const {
        if (identity != o.identity) return false;
        if (!arg || !o.arg) return !arg && !o.arg;
        return arg->equals(*o.arg);
    }
};

struct KeyHash {
    size_t operator()(const ProviderKey &k) const {
        return std::hash<const void *>{}(k.identity) ^ (k.arg ? k.arg->hash() * 31 : 0);
    }
};

class ContainerCore;
class ElementBase;

// What a provider is: its options and how to make its element.
struct DefinitionBase {
    explicit DefinitionBase(Options o) : options(std::move(o)) {}
    virtual ~DefinitionBase() = default;
    virtual std::shared_ptr<ElementBase> createElement(std::weak_ptr<ContainerCore> container,
                                                       const ProviderKey &key) const = 0;
    Options options;
};

// One provider's state inside one container.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(std::weak_ptr<ContainerCore> container, ProviderKey key, Options options);
    virtual ~ElementBase();
    ElementBase(const ElementBase &) = delete;
    ElementBase &operator=(const ElementBase &) = delete;

    const ProviderKey &key() const { return key_; }
    const Options &options() const { return options_; }
    bool mounted() const { return mounted_; }
    bool dirty() const { return dirty_; }
    bool building() const { return building_; }
    quint64 generation() const { return generation_; }
    // The order of creation in its container (dependencies come before their dependents).
    quint64 creationIndex() const { return creationIndex_; }
    void setCreationIndex(quint64 index) { creationIndex_ = index; }

    // Calls: every build, invalidation and call of a notifier begins one; a result may be
    // stored only while the call that computed it is the latest and the provider lives.
    quint64 beginCall() {
        cancelRetry();
        return ++calls_;
    }
    quint64 latestCall() const { return calls_; }
    bool isLatestCall(quint64 call) const { return mounted_ && call == calls_; }

    // Builds the state when it has none or was invalidated.
    void ensureBuilt();
    // Drops the state: runs the disposers, forgets the dependencies and builds again (at once
    // when somebody listens, otherwise on the next read).
    void invalidate();
    // Final release.
    void dispose();
    // Forgets everything of the previous session: the state with its past, the notifier
    // object, the dependencies. Builds again on the next read, or at once when somebody
    // listens and `rebuild` is set.
    void resetForSession(bool rebuild);

    void addDisposer(std::function<void()> f) { disposers_.push_back(std::move(f)); }
    void addDependency(async::Subscription s) { dependencies_.push_back(std::move(s)); }
    std::weak_ptr<ContainerCore> container() const { return container_; }
    Ref ref();

    virtual int listenerCount() const = 0;
    // Stops a retry that is waiting.
    void cancelRetry() { retryTimer_.reset(); }

protected:
    virtual void build() = 0;
    // Runs once a build has returned (changes made during it are reported now).
    virtual void afterBuild() {}
    virtual void onDisposed() {}
    // Drops the state (and the notifier object) for a session reset.
    virtual void forgetSession() = 0;
    // Called when a listener went away.
    void listenerRemoved();
    // Retry of a failed asynchronous build, per the provider's rule.
    void scheduleRetry(std::exception_ptr error);
    void resetRetries();
    int retries() const { return retries_; }

private:
    void clearForRebuild();
    void markForRebuild(bool rebuildNow);

    std::weak_ptr<ContainerCore> container_;
    ProviderKey key_;
    Options options_;
    bool mounted_ = true;
    bool dirty_ = true;
    bool building_ = false;
    quint64 generation_ = 0;
    quint64 creationIndex_ = 0;
    quint64 calls_ = 0;
    int retries_ = 0;
    std::unique_ptr<async::TimerHandle> retryTimer_;
    std::vector<std::function<void()>> disposers_;
    std::vector<async::Subscription> dependencies_;
};

// An element whose state has type S, with change listeners.
template <typename S> class StatefulElement : public ElementBase {
public:
    using Listener = std::function<void(const S *previous, const S &next)>;
    using ElementBase::ElementBase;

    // The current state, built first when needed. A synchronous build that failed rethrows.
    const S &state() {
        ensureBuilt();
        if (syncError_) std::rethrow_exception(syncError_);
        if (!state_) throw DisposedError();
        return *state_;
    }
    bool hasState() const { return state_.has_value(); }
    const S *peek() const { return state_ ? &*state_ : nullptr; }

    // Stores `next` and tells the listeners when it differs from the state before it. During a
    // build the listeners hear of it once the build has returned.
    void setState(S next) {
        std::optional<S> previous = std::move(state_);
        state_ = std::move(next);
        syncError_ = nullptr;
        if (this->building()) {
            if (!deferred_) {
                deferred_ = true;
                deferredPrevious_ = std::move(previous);
            }
            return;
        }
        notifyIfChanged(previous);
    }

    async::Subscription addListener(Listener listener) {
        const auto id = nextListenerId_++;
        listeners_[id] = std::make_shared<Entry>(Entry{std::move(listener)});
        std::weak_ptr<ElementBase> weak = shared_from_this();
        return async::Subscription([weak, id] {
            auto self = std::static_pointer_cast<StatefulElement<S>>(weak.lock());
            if (!self) return;
            auto it = self->listeners_.find(id);
            if (it == self->listeners_.end()) return;
            it->second->active = false;
            self->listeners_.erase(it);
            self->listenerRemoved();
        });
    }
    int listenerCount() const override { return static_cast<int>(listeners_.size()); }

protected:
    void setSyncError(std::exception_ptr e) { syncError_ = std::move(e); }
    void forgetSession() override {
        state_.reset();
        syncError_ = nullptr;
        deferred_ = false;
        deferredPrevious_.reset();
    }
    void afterBuild() override {
        if (!deferred_) return;
        deferred_ = false;
        auto previous = std::move(deferredPrevious_);
        deferredPrevious_.reset();
        if (state_) notifyIfChanged(previous);
    }

private:
    void notifyIfChanged(const std::optional<S> &previous) {
        if constexpr (std::equality_comparable<S>) {
            if (previous && *previous == *state_) return;
        }
        notify(previous ? &*previous : nullptr);
    }

    struct Entry {
        Listener listener;
        bool active = true;
    };
    void notify(const S *previous) {
        std::vector<std::shared_ptr<Entry>> entries;
        for (auto &[id, e] : listeners_) entries.push_back(e);
        const S current = *state_; // listeners may change the state again
        for (auto &e : entries)
            if (e->active) e->listener(previous, current);
    }

    std::optional<S> state_;
    std::optional<S> deferredPrevious_;
    bool deferred_ = false;
    std::exception_ptr syncError_;
    std::map<quint64, std::shared_ptr<Entry>> listeners_;
    quint64 nextListenerId_ = 1;
};

// The inner state of a container; refs and consumers hold it weakly.
class ContainerCore : public std::enable_shared_from_this<ContainerCore> {
public:
    ContainerCore();
    ~ContainerCore();

    std::shared_ptr<ElementBase> elementFor(const ProviderKey &key, const std::shared_ptr<const DefinitionBase> &def);
    std::shared_ptr<ElementBase> existing(const ProviderKey &key) const;
    void invalidate(const ProviderKey &key);
    void invalidateFamily(const void *identity);
    void setOverride(const void *identity, std::shared_ptr<const DefinitionBase> def);
    // Resets every session-scoped provider: released when nobody listens, otherwise reset in
    // place (see ElementBase::resetForSession), built again at once only when `signedIn` (a
    // page still open at a sign-out asks nothing). Dependents go before their dependencies.
    void resetSession(bool signedIn);

    void scheduleRebuild(const std::shared_ptr<ElementBase> &element);
    void scheduleDisposeCheck(const std::shared_ptr<ElementBase> &element);
    void flush();
    void disposeAll();
    bool disposed() const { return disposed_; }
    size_t size() const { return elements_.size(); }

private:
    void scheduleFlush();

    // The live elements, newest first.
    std::vector<std::shared_ptr<ElementBase>> newestFirst(bool sessionScopedOnly) const;
    void release(const std::shared_ptr<ElementBase> &element);

    std::unordered_map<ProviderKey, std::shared_ptr<ElementBase>, KeyHash> elements_;
    quint64 created_ = 0;
    std::unordered_map<const void *, std::shared_ptr<const DefinitionBase>> overrides_;
    std::vector<std::weak_ptr<ElementBase>> pendingRebuilds_;
    std::vector<std::weak_ptr<ElementBase>> pendingDisposeChecks_;
    QObject context_;
    bool flushScheduled_ = false;
    bool disposed_ = false;
};

} // namespace detail
} // namespace state
