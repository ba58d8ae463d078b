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

detail::ContainerCore &Consumer::core() {
    pinned_ = container_.lock();
    if (!pinned_ || pinned_->disposed()) throw DisposedError();
    return *pinned_;
}

void Consumer::renderNow() {
    renderPending_ = false;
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
        if (renderPending_) renderNow();
    }, Qt::QueuedConnection);
}

} // namespace state
