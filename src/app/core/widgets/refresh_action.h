#pragma once

// The refresh action of a title row, the desktop's form of pull-to-refresh: a "refresh" icon
// button (white by default) with the tooltip "Actualizar", and F5 on its page while the page is shown.
// While a refresh runs the icon gives way to a spinner and further presses are ignored.
//
//   auto *refresh = new RefreshAction(this, [this] { return refrescar(); });
//   new AppScaffold(title, body, {.actions = {refresh}});
//
// `refresh` must not itself be a coroutine lambda with captures (they die with the action):
// let it call a function or member coroutine that re-checks its widget after each co_await.

#include "core/async/tasks.h"

#include <QColor>
#include <QWidget>

#include <functional>

class BusySpinner;
class IconButton;

class RefreshAction : public QWidget {
public:
    using Refresh = std::function<async::Task<void>()>;

    // `page` holds the F5 shortcut; `refresh` should handle its own failures (one that escapes
    // goes to the developer output). `color`: of the icon and the spinner (palette::ink on a
    // light title bar).
    RefreshAction(QWidget *page, Refresh refresh, QWidget *parent = nullptr, const QColor &color = Qt::white);

    void trigger();
    bool isRunning() const { return running_; }
    IconButton *button() const { return button_; }

private:
    void setRunning(bool running);

    Refresh refresh_;
    IconButton *button_;
    BusySpinner *spinner_;
    bool running_ = false;
};
