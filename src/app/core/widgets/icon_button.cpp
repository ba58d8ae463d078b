/*
 * Draws a round, flat button by hand: a translucent circle behind a font glyph, both in one
 * colour. The hover and focus handlers record a flag and ask for a repaint, and paintEvent reads
 * those flags with the down, enabled and busy states. Each handler also passes its event on, so
 * QAbstractButton keeps its own handling of it.
 */
#include "core/widgets/icon_button.h"

#include "core/theme/palette.h"
#include "core/widgets/material_icons.h"

#include <QFocusEvent>
#include <QPainter>

IconButton::IconButton(const QString &icon, const QColor &color, const QString &tooltip, int iconSize,
                       QWidget *parent)
    : QAbstractButton(parent), glyph_(material_icons::glyph(icon)), color_(color), iconSize_(iconSize) {
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setProperty("velmoraColorIcono", color); // the busy spinner takes it
}

// The extra 24 leaves 12 pixels on each side of the glyph: an icon size of 24 gives a 48 by 48
// button.
QSize IconButton::sizeHint() const { return QSize(iconSize_ + 24, iconSize_ + 24); }

void IconButton::enterEvent(QEnterEvent *event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent *event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void IconButton::focusInEvent(QFocusEvent *event) {
    // Focus that comes back for another reason, such as the window becoming active again, leaves
    // the layer off.
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void IconButton::focusOutEvent(QFocusEvent *event) {
    keyboardFocus_ = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

void IconButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (property("velmoraOcupado").toBool()) {
        // Busy: held pressed, the spinner in place of the glyph.
        p.setPen(Qt::NoPen);
        p.setBrush(palette::withOpacity(color_, 0.16));
        // The shorter side is the diameter, so a 60 by 48 button gets a circle 48 across starting
        // at x 6.
        const qreal d = qMin(width(), height());
        p.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
        return;
    }
    // A press outranks hover and focus; with none of them the layer is 0 and no circle is drawn.
    const qreal layer = isDown() ? 0.12 : (hovered_ || keyboardFocus_) ? 0.08 : 0;
    if (layer > 0 && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::withOpacity(color_, layer));
        const qreal d = qMin(width(), height());
        p.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
    }
    p.setFont(material_icons::font(iconSize_));
    p.setPen(isEnabled() ? color_ : palette::withOpacity(color_, 0.38));
    p.drawText(rect(), Qt::AlignCenter, glyph_);
}
