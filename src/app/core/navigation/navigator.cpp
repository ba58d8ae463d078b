/*
 * Keeps a stack of child widgets of which the last live one is shown at full size. Changes at the
 * top edit pages_ first, then let showTop hide, size and announce, and release the old page last;
 * changes further down leave the view alone. Pages are held by QPointer because one may be
 * destroyed from outside. Helpers built on the signals run code after a first show or deliver a
 * page's result.
 */
#include "core/navigation/navigator.h"

#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <QTimer>

Navigator::Navigator(QWidget *parent) : QWidget(parent) {}

Navigator *Navigator::of(const QWidget *widget) {
    for (QObject *o = widget ? widget->parent() : nullptr; o; o = o->parent())
        if (auto *n = qobject_cast<Navigator *>(o)) return n;
    return nullptr;
}

// A page takes the navigator's size when it comes on top (showTop), never while hidden: Qt
// hands a hidden widget its pending resize in the middle of some later paint, with updates
// switched off, and whatever the page builds for its new width then would never paint.
void Navigator::install(QWidget *page) { page->setParent(this); }

// Deletion waits for the event loop because the call often comes from a signal of the page itself,
// such as a click on its back button; hiding takes effect at once.
void Navigator::release(QWidget *page) {
    if (!page) return;
    page->hide();
    page->deleteLater();
}

void Navigator::showTop() {
    // Pages destroyed elsewhere leave null entries, dropped here so that depth and canPop count
    // live pages when topChanged goes out.
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(), [](const auto &p) { return p.isNull(); }), pages_.end());
    QWidget *t = top();
    for (auto &p : pages_)
        if (p != t) p->hide();
    if (t) {
        t->setGeometry(rect());
        t->show();
        t->raise();
        // A page that comes back keeps the child that last had focus; the page itself takes it
        // only when there is none.
        if (!t->focusWidget()) t->setFocus();
    }
    Q_EMIT topChanged(t);
}

void Navigator::push(QWidget *page) {
    install(page);
    pages_.emplace_back(page);
    showTop();
}

void Navigator::replace(QWidget *page) {
    install(page);
    QPointer<QWidget> old = pages_.empty() ? nullptr : pages_.back();
    if (!pages_.empty()) pages_.pop_back();
    pages_.emplace_back(page);
    showTop();
    // Released after showTop, so the new page already covers the old one. The QPointer becomes
    // null if a topChanged handler deleted it meanwhile.
    release(old);
}

bool Navigator::replace(const QWidget *widget, QWidget *page) {
    QWidget *old = pageOf(widget);
    const auto it = std::find(pages_.begin(), pages_.end(), old);
    if (!old || it == pages_.end()) return false;
    if (old == top()) {
        replace(page);
        return true;
    }
    install(page);
    // A child that was never hidden explicitly would appear together with the navigator if it was
    // added before the navigator was shown.
    page->hide(); // until it comes on top
    *it = page;
    release(old);
    return true;
}

void Navigator::replaceAll(QWidget *page) {
    install(page);
    auto old = std::move(pages_);
    pages_.clear();
    pages_.emplace_back(page);
    showTop();
    for (auto &p : old) release(p);
}

bool Navigator::pop(const QVariant &result) {
    if (!canPop()) return false;
    QPointer<QWidget> old = pages_.back();
    pages_.pop_back();
    showTop();
    // Listeners run with the new top in place and the old page still alive, so they can compare
    // its pointer or push another page.
    Q_EMIT popped(old, result);
    release(old);
    return true;
}

bool Navigator::remove(const QWidget *widget, const QVariant &result) {
    QWidget *page = pageOf(widget);
    // With pages A, B, C, removing a widget inside B leaves A, C; removing one inside C is an
    // ordinary pop.
    if (!page || !canPop()) return false;
    if (page == top()) return pop(result);
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return false;
    QPointer<QWidget> old = *it;
    pages_.erase(it);
    Q_EMIT popped(old, result);
    release(old);
    return true;
}

QWidget *Navigator::top() const {
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
        if (*it) return *it;
    return nullptr;
}

// Climbs to the direct child of the navigator. A released page remains a child until it is
// deleted, so a result here doesn't prove it is still on the stack; contains checks pages_ as
// well.
QWidget *Navigator::pageOf(const QWidget *widget) const {
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->parentWidget() == this) return const_cast<QWidget *>(w);
    }
    return nullptr;
}

bool Navigator::isTopmost(const QWidget *widget) const {
    QWidget *page = pageOf(widget);
    return page && page == top();
}

bool Navigator::contains(const QWidget *widget) const {
    QWidget *page = pageOf(widget);
    return page && std::find(pages_.begin(), pages_.end(), page) != pages_.end();
}

void Navigator::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Only the page in sight follows the window; the pages below follow when they come back.
    if (QWidget *t = top()) t->setGeometry(rect());
}

namespace navigation {
namespace {

class FirstShowWatcher : public QObject {
public:
    FirstShowWatcher(QWidget *w, std::function<void()> cb) : QObject(w), callback_(std::move(cb)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            // Show arrives before the widget has painted, so the callback waits one turn. The
            // timer holds its own copy, which outlives this watcher, and drops it if the widget is
            // destroyed first.
            QTimer::singleShot(0, watched, callback_);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> callback_;
};

} // namespace

void afterFirstFrame(QWidget *widget, std::function<void()> callback) {
    if (!widget) return;
    // A widget inside a hidden page isn't visible yet, so it waits for the Show event it gets when
    // that page appears.
    if (widget->isVisible()) {
        QTimer::singleShot(0, widget, std::move(callback));
    } else {
        new FirstShowWatcher(widget, std::move(callback));
    }
}

bool isCurrent(const QWidget *widget) {
    if (!widget) return false;
    // Inside a navigator the stack alone decides, even while the window is hidden.
    if (Navigator *n = Navigator::of(widget)) return n->isTopmost(widget);
    return widget->isVisible();
}

// Only pop and remove emit popped: a page that leaves through replace or replaceAll never calls
// alCerrar.
void pushConResultado(Navigator *navigator, QWidget *page, QObject *context,
                      std::function<void(const QVariant &resultado)> alCerrar) {
    // Shared so that the lambda can disconnect itself: the connection is only known after connect
    // returns.
    auto conexion = std::make_shared<QMetaObject::Connection>();
    const QPointer<QWidget> esperada(page);
    *conexion = QObject::connect(navigator, &Navigator::popped, context,
                                 [conexion, esperada, alCerrar](QWidget *popped, const QVariant &resultado) {
                                     // The signal fires for other pages too. The QPointer also
                                     // keeps a later page that reuses the same address from
                                     // matching.
                                     if (!esperada || popped != esperada.data()) return;
                                     QObject::disconnect(*conexion);
                                     alCerrar(resultado);
                                 });
    navigator->push(page);
}

} // namespace navigation
