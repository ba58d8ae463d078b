/*
 * Paints and drives a button whose look and enabled state follow from two fields, the action and
 * the busy flag. The constructor and the setters for those fields end in refresh(), which turns
 * them into the enabled state and the spinner's visibility and asks for a repaint. A click goes
 * through run(), which calls the action and logs what it throws.
 */
#include "core/widgets/primary_button.h"

#include "core/async/tasks.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kHeight = 48;
constexpr qreal kRadius = 10;
constexpr int kLabelPixelSize = 16;

// Used both to measure in sizeHint() and to draw in paintEvent(), so the width asked for matches
// the text painted.
QFont labelFont(QFont base) {
    base.setPixelSize(kLabelPixelSize);
    base.setWeight(QFont::DemiBold);
    return base;
}
} // namespace

PrimaryButton::PrimaryButton(const QString &label, std::function<void()> action, bool busy, QWidget *parent)
    : QAbstractButton(parent), action_(std::move(action)), busy_(busy),
      spinner_(new BusySpinner(Qt::white, 20, 2, this)) {
    setText(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves; paintEvent() reads underMouse() and
    // would otherwise keep the old shade.
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] { run(); });
    refresh();
}

void PrimaryButton::setLabel(const QString &label) {
    setText(label);
    update();
}

void PrimaryButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
    refresh();
}

void PrimaryButton::setBusy(bool busy) {
    busy_ = busy;
    refresh();
}

void PrimaryButton::refresh() {
    // An empty action disables the button just as busy does, so setAction({}) is a way to switch
    // it off.
    setEnabled(action_ && !busy_);
    spinner_->setVisible(busy_);
    update();
}

void PrimaryButton::run() {
    if (busy_ || !action_) return;
    // Running a copy keeps the callable and its captures alive if setAction() is called from
    // inside it.
    const auto action = action_; // the action may replace itself
    try {
        action();
    } catch (...) {
        qWarning().noquote() << "PrimaryButton action failed:" << async::describe(std::current_exception());
    }
}

QSize PrimaryButton::sizeHint() const {
    const QFontMetrics fm(labelFont(font()));
    return QSize(fm.horizontalAdvance(text()) + 48, kHeight);
}

// A layout may squeeze the button narrower than its label; paintEvent() then shortens the text
// with an ellipsis.
QSize PrimaryButton::minimumSizeHint() const { return QSize(kHeight, kHeight); }

void PrimaryButton::resizeEvent(QResizeEvent *) {
    // The spinner is in no layout, so it is centred by hand at each new size.
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

void PrimaryButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QColor background = isEnabled() ? palette::primary : palette::withOpacity(palette::primary, 0.6);
    // State layers of white: 12 % pressed, 8 % hovered.
    const auto layer = [](qreal a) {
        // Moves a channel towards 255 by the share a; adding 0.5 makes the cut to int round to
        // nearest. With c = 100 and a = 0.12: 100 + 155 * 0.12 + 0.5 = 119.1, so 119.
        const auto mix = [a](int c) { return int(c + (255 - c) * a + 0.5); };
        return QColor(mix(palette::primary.red()), mix(palette::primary.green()), mix(palette::primary.blue()));
    };
    if (isEnabled() && isDown()) background = layer(0.12);
    else if (isEnabled() && underMouse()) background = layer(0.08);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(shape, background);
    if (hasFocus() && isEnabled()) {
        p.setPen(QPen(palette::withOpacity(Qt::white, 0.6), 2));
        p.drawRoundedRect(box.adjusted(3, 3, -3, -3), kRadius - 3, kRadius - 3);
    }
    // The spinner is a child widget and draws itself over the background, so the label is left
    // out.
    if (busy_) return;
    p.setPen(Qt::white);
    p.setFont(labelFont(font()));
    p.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter,
               p.fontMetrics().elidedText(text(), Qt::ElideRight, width() - 24));
}
