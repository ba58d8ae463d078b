/*
 * Stacks an icon button and a spinner of the same size and swaps them while a refresh task runs.
 * The button and F5 both lead to trigger(), which starts the task and restores the button when it
 * ends, failed or not.
 */
#include "core/widgets/refresh_action.h"

#include "core/widgets/busy_spinner.h"
#include "core/widgets/icon_button.h"

#include <QDebug>
#include <QPointer>
#include <QShortcut>
#include <QStackedLayout>

RefreshAction::RefreshAction(QWidget *page, Refresh refresh, QWidget *parent, const QColor &color)
    : QWidget(parent), refresh_(std::move(refresh)) {
    setObjectName(QStringLiteral("actualizar"));
    button_ = new IconButton(QStringLiteral("refresh"), color, QStringLiteral("Actualizar"));
    auto *spinnerBox = new QWidget;
    spinner_ = new BusySpinner(color, 20, 2, spinnerBox);
    // Equal sizes keep the title row still when the faces swap.
    spinnerBox->setFixedSize(button_->sizeHint());
    spinner_->move((spinnerBox->width() - 20) / 2, (spinnerBox->height() - 20) / 2);
    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(button_);
    stack->addWidget(spinnerBox);
    setFixedSize(button_->sizeHint());
    connect(button_, &QAbstractButton::clicked, this, &RefreshAction::trigger);
    if (page) {
        auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), page);
        // F5 acts while the focus is on the page or one of its descendants, so pages in the same
        // window can each have their own.
        f5->setContext(Qt::WidgetWithChildrenShortcut);
        connect(f5, &QShortcut::activated, this, &RefreshAction::trigger);
    }
}

void RefreshAction::trigger() {
    if (running_ || !refresh_) return;
    // Set before refresh_() is called, so a task that finishes at once still leaves the flag false
    // at the end.
    setRunning(true);
    // The page may be closed before the task ends; the guarded pointer turns null then, and a
    // failure is still logged.
    QPointer<RefreshAction> self(this);
    async::whenDone(refresh_(), [self](std::exception_ptr error) {
        if (error) qWarning().noquote() << "Actualizar:" << async::describe(error);
        if (self) self->setRunning(false);
    });
}

void RefreshAction::setRunning(bool running) {
    running_ = running;
    static_cast<QStackedLayout *>(layout())->setCurrentIndex(running ? 1 : 0);
}
