#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

// The stack of pages of the window. Only the top page is shown; pages below it stay alive.
// Pages find their navigator with Navigator::of(this).
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);

    // The navigator a widget lives in, or null.
    static Navigator *of(const QWidget *widget);

    void push(QWidget *page);
    // Replaces the top page (which is released).
    void replace(QWidget *page);
    // Puts `page` in place of the page that holds `widget`, wherever it lies in the stack: the
    // top page stays unless it is that page. Answers whether it did.
    bool replace(const QWidget *widget, QWidget *page);
    // Replaces every page: `page` becomes the only one.
    void replaceAll(QWidget *page);
    // Releases the top page when another lies below; answers whether it did.
    bool pop(const QVariant &result = {});
    // Releases the page that holds `widget` with `result`, wherever it lies in the stack: the
    // top page stays unless it is that page. The only page stays. Answers whether it did.
    bool remove(const QWidget *widget, const QVariant &result = {});
    bool canPop() const { return pages_.size() > 1; }

    QWidget *top() const;
    int depth() const { return static_cast<int>(pages_.size()); }
    // True when `widget` is (inside) the top page.
    bool isTopmost(const QWidget *widget) const;
    // True while `widget` is (inside) a page of this stack.
    bool contains(const QWidget *widget) const;

Q_SIGNALS:
    // The top page changed (pushed, popped or replaced).
    void topChanged(QWidget *top);
    // `page` was popped with `result`.
    void popped(QWidget *page, const QVariant &result);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void install(QWidget *page);
    void release(QWidget *page);
    void showTop();
    QWidget *pageOf(const QWidget *widget) const;

    std::vector<QPointer<QWidget>> pages_;
};

namespace navigation {

// Runs `callback` once, after `widget` has been shown for the first time (on the next turn of
// the event loop); at once on the next turn when it is already visible. Nothing if it is gone.
void afterFirstFrame(QWidget *widget, std::function<void()> callback);

// True while `widget` is on the top page of its navigator (or has no navigator but is shown).
bool isCurrent(const QWidget *widget);

// Pushes `page` on `navigator` and calls `alCerrar` with the result it is popped with (an
// invalid QVariant when left by its back button), once, while `context` exists.
//   navigation::pushConResultado(n, new RutinaFormScreen(socioId), this, [this](const QVariant &r) { ... });
void pushConResultado(Navigator *navigator, QWidget *page, QObject *context,
                      std::function<void(const QVariant &resultado)> alCerrar);

} // namespace navigation
