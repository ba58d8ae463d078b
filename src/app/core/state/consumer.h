#pragma once

#include "core/state/provider_container.h"

#include <QObject>

namespace state {

// Binds a widget to the container. `render` runs once per event-loop turn after a watched
// state changed; every subscription ends with the widget (the consumer is its child).
//
//   consumer_ = new state::Consumer(this, [this] { render(); });
//   void render() { auto user = consumer_->watch(authControllerProvider); ... }
class Consumer : public QObject {
public:
    Consumer(QObject *owner, std::function<void()> render);
    ~Consumer() override;

    template <typename S> S watch(const ProviderBase<S> &p) {
        auto c = core();
        auto element = detail::elementOf(*c, p);
        element->ensureBuilt();
        watches_.push_back(element->addListener([this](const S *, const S &) { scheduleRender(); }));
        return element->state();
    }
    template <typename S, typename R> R watch(const Selected<S, R> &sel) {
        auto c = core();
        auto element = detail::elementOf(*c, sel.source);
        element->ensureBuilt();
        auto pick = sel.pick;
        watches_.push_back(element->addListener([this, pick](const S *previous, const S &next) {
            if (previous && pick(*previous) == pick(next)) return;
            scheduleRender();
        }));
        return pick(element->state());
    }

    template <typename S> S read(const ProviderBase<S> &p) { return detail::elementOf(*core(), p)->state(); }
    template <typename T> async::Task<T> read(const FutureAccess<T> &f) {
        return detail::settledValue<T>(detail::elementOf(*core(), f.source));
    }
    template <typename N, typename E> std::shared_ptr<N> read(const NotifierAccess<N, E> &a) {
        return detail::notifierOf(*core(), a);
    }

    // Calls `listener(previous, next)` on changes of `p` for the life of the widget.
    template <typename S>
    void listen(const ProviderBase<S> &p, std::function<void(const S *, const S &)> listener) {
        auto c = core();
        auto element = detail::elementOf(*c, p);
        element->ensureBuilt();
        listens_.push_back(element->addListener(std::move(listener)));
    }

    template <typename S> void invalidate(const ProviderBase<S> &p) { core()->invalidate(p.key()); }
    template <typename Family> void invalidateFamily(const Family &f) { core()->invalidateFamily(f.identity()); }

    // Renders now; the watches of the previous render are dropped once this one made its own.
    void renderNow();
    // Asks for one render on the next turn of the event loop (several asks, one render).
    void scheduleRender();

private:
    // The container, held by the caller for the length of one call only: a consumer never
    // keeps its container alive.
    std::shared_ptr<detail::ContainerCore> core() const;

    std::function<void()> render_;
    std::weak_ptr<detail::ContainerCore> container_;
    std::vector<async::Subscription> watches_;
    std::vector<async::Subscription> listens_;
    bool renderPending_ = false;
};

} // namespace state
