/*
 * Paints a button with its own shape, a disc when its text is empty and a pill with icon and label
 * otherwise, so text() decides the size, the painting and the place of the spinner. Hover, press,
 * focus and the enabled state change only the fill or the opacity. The spinner pointer doubles as
 * the busy flag: while it is set, painting leaves the icon out.
 */
#include "core/widgets/floating_action_button.h"

#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/material_icons.h"

#include <QPainter>

namespace {
constexpr int kFabRound = 56;
constexpr int kFabExtendedHeight = 48;
constexpr int kFabShadow = 4; // room below and beside the shape for its shadow

// Measuring and painting share this font; were they to differ, the label could be cut off.
QFont fabLabelFont(const QWidget *w) {
    QFont f = w->font();
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    return f;
}
} // namespace

FloatingActionButton::FloatingActionButton(const QString &icon, const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent), glyph_(material_icons::glyph(icon)) {
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

FloatingActionButton *FloatingActionButton::extendido(const QString &icon, const QString &label, QWidget *parent) {
    auto *b = new FloatingActionButton(icon, label, parent);
    b->setText(label);
    return b;
}

QSize FloatingActionButton::sizeHint() const {
    if (text().isEmpty()) return QSize(kFabRound, kFabRound);
    const int label = QFontMetrics(fabLabelFont(this)).horizontalAdvance(text());
    // Margin 16, icon 24, gap 8, label and end margin 20, plus the shadow: a label 90 wide gives
    // 162 x 52. paintEvent() then draws a pill 158 wide and has 158 - 48 - 16 = 94 for the text.
    return QSize(16 + 24 + 8 + label + 20 + kFabShadow, kFabExtendedHeight + kFabShadow);
}

void FloatingActionButton::setOcupado(bool ocupado) {
    // Runs before the check below, so setOcupado(false) enables a disabled button even when it was
    // not busy.
    setEnabled(!ocupado);
    if (ocupado == this->ocupado()) return;
    if (!ocupado) {
        delete spinner_;
        spinner_ = nullptr;
    } else {
        spinner_ = new BusySpinner(Qt::white, 18, 2, this);
        // The same icon box paintEvent() uses. 9 is half of the spinner's 18, so on the disc,
        // whose centre is (27, 26), it goes to (18, 17).
        const QRect icono = text().isEmpty() ? QRect(2, 1, 52, 52) : QRect(2 + 16, 1, 24, kFabExtendedHeight);
        spinner_->move(icono.center() - QPoint(9, 9));
        spinner_->show();
    }
    update();
}

void FloatingActionButton::enterEvent(QEnterEvent *event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FloatingActionButton::leaveEvent(QEvent *event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FloatingActionButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (!isEnabled()) p.setOpacity(0.5);
    QColor fill = palette::primary;
    if (isDown()) fill = fill.darker(120);
    else if (hovered_ || hasFocus()) fill = fill.lighter(112);

    if (text().isEmpty()) {
        // A soft shadow under the disc.
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawEllipse(QRectF(2, 4, 52, 52));
        p.setBrush(fill);
        p.drawEllipse(QRectF(2, 1, 52, 52));
        p.setPen(Qt::white);
        p.setFont(material_icons::font(24));
        if (!spinner_) p.drawText(QRectF(2, 1, 52, 52), Qt::AlignCenter, glyph_);
        return;
    }
    const QRectF pill(2, 1, width() - kFabShadow, kFabExtendedHeight);
    const qreal radius = kFabExtendedHeight / 2.0;
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(pill.translated(0, 3), radius, radius);
    p.setBrush(fill);
    p.drawRoundedRect(pill, radius, radius);
    p.setPen(Qt::white);
    p.setFont(material_icons::font(24));
    if (!spinner_) p.drawText(QRectF(pill.left() + 16, pill.top(), 24, pill.height()), Qt::AlignCenter, glyph_);
    p.setFont(fabLabelFont(this));
    p.drawText(QRectF(pill.left() + 48, pill.top(), pill.width() - 48 - 16, pill.height()),
               Qt::AlignVCenter | Qt::AlignLeft, text());
}
