#include "core/widgets/floating_action_button.h"

#include "core/theme/palette.h"
#include "core/widgets/material_icons.h"

#include <QPainter>

FloatingActionButton::FloatingActionButton(const QString &icon, const QString &accessibleName, QWidget *parent)
    : QAbstractButton(parent), glyph_(material_icons::glyph(icon)) {
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(56, 56);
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
    // A soft shadow under the disc.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(2, 4, 52, 52));
    QColor fill = palette::primary;
    if (isDown()) fill = fill.darker(120);
    else if (hovered_ || hasFocus()) fill = fill.lighter(112);
    p.setBrush(fill);
    p.drawEllipse(QRectF(2, 1, 52, 52));
    p.setPen(Qt::white);
    p.setFont(material_icons::font(24));
    p.drawText(QRectF(2, 1, 52, 52), Qt::AlignCenter, glyph_);
}
