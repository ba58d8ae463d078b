/*
 * Runs a widget's render callback, gathering its subscriptions afresh each time, and folds bursts
 * of state changes into one queued render.
 */
#include "core/state/consumer.h"

#include <QDebug>
#include <QMetaObject>

namespace state {

Consumer::Consumer(QObject *owner, std::function<void()> render)
    : QObject(owner), render_(std::move(render)), container_(container().core()) {}

Consumer::~Consumer() {
    // Listeners capture this object: end them before the members go.
    watches_.clear();
    listens_.clear();
}

std::shared_ptr<detail::ContainerCore> Consumer::core() const {
    auto c = container_.lock();
    if (!c || c->disposed()) throw DisposedError();
    return c;
}

void Consumer::renderNow() {
    renderPending_ = false;
    // The old watches live until the new ones exist, so a provider used by both renders never
    // falls to zero listeners in between.
    auto previous = std::move(watches_);
    watches_.clear();
    try {
        if (render_) render_();
    } catch (...) {
        qWarning().noquote() << "Render failed:" << async::describe(std::current_exception());
    }
    previous.clear();
}

void Consumer::scheduleRender() {
    if (renderPending_) return;
    renderPending_ = true;
    QMetaObject::invokeMethod(this, [this] {
        // A direct renderNow() in the meantime clears the flag, making this call a no-op.
        if (renderPending_) renderNow();
    }, Qt::QueuedConnection);
}

} // namespace state
