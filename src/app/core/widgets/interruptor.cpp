#include "core/widgets/interruptor.h"

#include "core/theme/palette.h"

#include <QPainter>

namespace {
constexpr qreal kAnchoPista = 40;
constexpr qreal kAltoPista = 24;
constexpr int kAlto = 48;
} // namespace

Interruptor::Interruptor(const QString &label, bool on, QWidget *parent) : QAbstractButton(parent) {
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize Interruptor::sizeHint() const {
    const int texto = fontMetrics().horizontalAdvance(text());
    return {16 + texto + 16 + int(kAnchoPista) + 16, kAlto};
}

QSize Interruptor::minimumSizeHint() const { return {int(kAnchoPista) + 32, kAlto}; }

QRectF Interruptor::pista() const {
    return {width() - 16 - kAnchoPista, (height() - kAltoPista) / 2.0, kAnchoPista, kAltoPista};
}

void Interruptor::enterEvent(QEnterEvent *event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void Interruptor::leaveEvent(QEvent *event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void Interruptor::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hovered_ || hasFocus()) p.fillRect(rect(), palette::withOpacity(palette::primary, 0.05));

    p.setPen(isEnabled() ? palette::ink : palette::muted);
    const QRectF zonaTexto(16, 0, pista().left() - 32, height());
    p.drawText(zonaTexto, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               fontMetrics().elidedText(text(), Qt::ElideRight, int(zonaTexto.width())));

    const QRectF track = pista();
    const bool on = isChecked();
    QColor relleno = on ? palette::primary : palette::hairline;
    if (!isEnabled()) relleno = palette::withOpacity(relleno, 0.4);
    p.setPen(on ? Qt::NoPen : QPen(palette::muted, 1.5));
    p.setBrush(relleno);
    p.drawRoundedRect(track, kAltoPista / 2, kAltoPista / 2);
    const qreal d = on ? kAltoPista - 6 : kAltoPista - 10;
    const qreal x = on ? track.right() - 3 - d : track.left() + 5;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(Qt::white) : palette::muted);
    p.drawEllipse(QRectF(x, track.center().y() - d / 2, d, d));
}
