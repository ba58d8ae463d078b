/*
 * Runs the life cycle of provider elements, which are built on demand, cleared when invalidated,
 * retried after failures and finally disposed. ContainerCore owns them by key and gathers rebuilds
 * and dispose checks into one queued flush. An element asks for that work through a weak pointer
 * to its container, and the queues hold elements weakly too, so neither keeps the other alive. The
 * dirty and mounted flags and the listener count are read again when the work runs, since all may
 * have changed by then.
 */
#include "core/state/detail.h"

#include "core/state/ref.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>

namespace state {

std::optional<std::chrono::milliseconds> defaultRetry(int retries, std::exception_ptr) {
    if (retries >= 10) return std::nullopt;
    // Gives 200, 400, 800, 1600, 3200 and 6400 ms for counts 0 to 5, then 6400 up to count 9;
    // count 10 ends the retries.
    const qint64 delay = std::min<qint64>(200LL << std::min(retries, 10), 6400);
    return std::chrono::milliseconds(delay);
}

namespace detail {

ElementBase::ElementBase(std::weak_ptr<ContainerCore> container, ProviderKey key, Options options)
    : container_(std::move(container)), key_(std::move(key)), options_(std::move(options)) {}

ElementBase::~ElementBase() = default;

Ref ElementBase::ref() { return Ref(weak_from_this(), container_); }

void ElementBase::ensureBuilt() {
    if (!mounted_) throw DisposedError();
    // A build that reaches its own element again through its dependencies is caught here instead
    // of recursing without end.
    if (building_) throw CircularDependencyError(options_.name);
    if (!dirty_) return;
    // Cleared before build(), so an invalidation arriving during the build marks the element again
    // and is not lost.
    dirty_ = false;
    building_ = true;
    ++generation_;
    beginCall();
    try {
        build();
    } catch (...) {
        building_ = false;
        afterBuild();
        throw;
    }
    building_ = false;
    afterBuild();
}

void ElementBase::clearForRebuild() {
    beginCall(); // whatever is still running belongs to the state being dropped
    // The hooks are moved out first, so one that registers another does not disturb the loop. Each
    // is caught separately, so a failure does not skip the rest.
    auto disposers = std::move(disposers_);
    disposers_.clear();
    for (auto &d : disposers) {
        try {
            d();
        } catch (...) {
            qWarning().noquote() << "A dispose hook failed:" << async::describe(std::current_exception());
        }
    }
    dependencies_.clear(); // cancels every subscription to the providers it watched
}

void ElementBase::invalidate() {
    if (!mounted_) return;
    clearForRebuild();
    markForRebuild(true);
}

void ElementBase::resetForSession(bool rebuild) {
    if (!mounted_) return;
    clearForRebuild();
    forgetSession();
    markForRebuild(rebuild);
}

void ElementBase::markForRebuild(bool rebuildNow) {
    retries_ = 0;
    dirty_ = true;
    // Without listeners the element just stays dirty, and the next ensureBuilt() does the work.
    if (rebuildNow && listenerCount() > 0) {
        if (auto c = container_.lock()) c->scheduleRebuild(shared_from_this());
    }
}

void ElementBase::dispose() {
    if (!mounted_) return;
    clearForRebuild();
    mounted_ = false;
    onDisposed();
}

void ElementBase::listenerRemoved() {
    if (options_.autoDispose && listenerCount() == 0) {
        // The check is deferred, so a listener added before the flush keeps the element.
        if (auto c = container_.lock()) c->scheduleDisposeCheck(shared_from_this());
    }
}

void ElementBase::scheduleRetry(std::exception_ptr error) {
    const auto &rule = options_.retry ? options_.retry : RetryFn(defaultRetry);
    std::optional<std::chrono::milliseconds> delay;
    try {
        delay = rule(retries_, error);
    } catch (...) {
        // A rule that throws counts as a refusal to retry.
        delay.reset();
    }
    if (!delay) return;
    std::weak_ptr<ElementBase> weak = weak_from_this();
    retryTimer_ = async::singleShot(*delay, [weak] {
        auto self = weak.lock();
        if (!self || !self->mounted_) return;
        if (self->listenerCount() == 0) {
            // Nobody waits for it: no work now. The next read computes afresh (an auto-dispose
            // provider is released instead).
            self->dirty_ = true;
            return;
        }
        const int retries = self->retries_ + 1;
        self->clearForRebuild();
        // Stored by hand because markForRebuild() would start the count at zero again, and the
        // delays would never grow or end.
        self->retries_ = retries;
        self->dirty_ = true;
        try {
            self->ensureBuilt();
        } catch (...) {
            qWarning().noquote() << "Retry failed:" << async::describe(std::current_exception());
        }
    });
}

void ElementBase::resetRetries() { retries_ = 0; }

// ---------------------------------------------------------------------------------------

ContainerCore::ContainerCore() = default;

ContainerCore::~ContainerCore() { disposeAll(); }

std::shared_ptr<ElementBase> ContainerCore::elementFor(const ProviderKey &key,
                                                       const std::shared_ptr<const DefinitionBase> &def) {
    if (disposed_) throw DisposedError();
    if (auto it = elements_.find(key); it != elements_.end()) return it->second;
    const DefinitionBase *source = def.get();
    // Overrides are looked up by identity alone, so one covers every member of a family. They
    // matter only at creation: an element that already exists keeps its definition.
    if (auto o = overrides_.find(key.identity); o != overrides_.end()) source = o->second.get();
    auto element = source->createElement(weak_from_this(), key);
    element->setCreationIndex(++created_);
    elements_.emplace(key, element);
    // An auto-dispose provider read once and never listened to is released afterwards.
    if (element->options().autoDispose) scheduleDisposeCheck(element);
    return element;
}

std::shared_ptr<ElementBase> ContainerCore::existing(const ProviderKey &key) const {
    auto it = elements_.find(key);
    return it == elements_.end() ? nullptr : it->second;
}

void ContainerCore::invalidate(const ProviderKey &key) {
    if (auto e = existing(key)) e->invalidate();
}

void ContainerCore::invalidateFamily(const void *identity) {
    // Collected first, because invalidating runs dispose hooks, which could change the map during
    // the walk.
    std::vector<std::shared_ptr<ElementBase>> members;
    for (auto &[key, element] : elements_)
        if (key.identity == identity) members.push_back(element);
    for (auto &m : members) m->invalidate();
}

void ContainerCore::resetSession(bool signedIn) {
    if (disposed_) return;
    for (auto &e : newestFirst(true)) {
        if (!e->mounted()) continue;
        // The count is read at each element's turn: elements handled earlier in the loop have
        // cancelled their subscriptions, which may leave this one without listeners.
        if (e->listenerCount() == 0)
            release(e);
        else
            e->resetForSession(signedIn);
    }
}

std::vector<std::shared_ptr<ElementBase>> ContainerCore::newestFirst(bool sessionScopedOnly) const {
    std::vector<std::shared_ptr<ElementBase>> list;
    for (const auto &[key, element] : elements_)
        if (!sessionScopedOnly || element->options().sessionScoped) list.push_back(element);
    std::sort(list.begin(), list.end(),
              [](const auto &a, const auto &b) { return a->creationIndex() > b->creationIndex(); });
    return list;
}

void ContainerCore::release(const std::shared_ptr<ElementBase> &element) {
    auto it = elements_.find(element->key());
    // Erased only if the map still holds this very element, not a successor under the same key.
    // The caller must pass its own pointer, since a reference to the map's entry would dangle
    // after the erase.
    if (it != elements_.end() && it->second == element) elements_.erase(it);
    element->dispose();
}

void ContainerCore::setOverride(const void *identity, std::shared_ptr<const DefinitionBase> def) {
    overrides_[identity] = std::move(def);
}

void ContainerCore::scheduleRebuild(const std::shared_ptr<ElementBase> &element) {
    pendingRebuilds_.push_back(element);
    scheduleFlush();
}

void ContainerCore::scheduleDisposeCheck(const std::shared_ptr<ElementBase> &element) {
    pendingDisposeChecks_.push_back(element);
    scheduleFlush();
}

void ContainerCore::scheduleFlush() {
    if (flushScheduled_ || disposed_) return;
    flushScheduled_ = true;
    std::weak_ptr<ContainerCore> weak = weak_from_this();
    QMetaObject::invokeMethod(
        &context_,
        [weak] {
            if (auto self = weak.lock()) self->flush();
        },
        Qt::QueuedConnection);
}

void ContainerCore::flush() {
    // Cleared before any work, so that a request made during the flush can queue another one.
    flushScheduled_ = false;
    auto rebuilds = std::move(pendingRebuilds_);
    pendingRebuilds_.clear();
    for (auto &weak : rebuilds) {
        auto e = weak.lock();
        // An element queued twice is built once: the second entry finds it no longer dirty.
        if (!e || !e->mounted() || !e->dirty() || e->listenerCount() == 0) continue;
        try {
            e->ensureBuilt();
        } catch (...) {
            qWarning().noquote() << "Rebuild failed:" << async::describe(std::current_exception());
        }
    }
    // Taken after the rebuilds on purpose. Clearing an element drops its subscriptions, which
    // queues checks for its auto-dispose dependencies; the rebuild subscribes again first, and
    // those still in use survive.
    auto checks = std::move(pendingDisposeChecks_);
    pendingDisposeChecks_.clear();
    for (auto &weak : checks) {
        auto e = weak.lock();
        if (!e || !e->mounted() || e->listenerCount() > 0) continue;
        release(e);
    }
}

void ContainerCore::disposeAll() {
    if (disposed_) return;
    // Set before the hooks run, so one that asks for a provider gets DisposedError instead of
    // creating an element, and no new flush is queued.
    disposed_ = true;
    // Dependents were created after what they depend on: release newest first.
    for (auto &e : newestFirst(false)) e->dispose();
    elements_.clear();
    pendingRebuilds_.clear();
    pendingDisposeChecks_.clear();
}

} // namespace detail
} // namespace state
