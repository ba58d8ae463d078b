/*
 * Paints a switch in two layouts chosen by whether the button has text: a bare track, or a full
 * row with a label. The checked state and its toggling come from QAbstractButton; this code
 * supplies sizes, click area, hover flag and drawing. pista() is the single source of the track's
 * place, and the label and knob are positioned from it.
 */
#include "core/widgets/interruptor.h"

#include "core/theme/palette.h"

#include <QPainter>

namespace {
constexpr qreal kAnchoPista = 44;
constexpr qreal kAltoPista = 24;
constexpr int kAltoFila = 48;
constexpr int kMargenFila = 16;
} // namespace

Interruptor::Interruptor(QWidget *parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

Interruptor::Interruptor(const QString &label, bool on, QWidget *parent) : Interruptor(parent) {
    setText(label);
    setAccessibleName(label);
    setChecked(on);
    // A row stretches across its container, replacing the Fixed width set by the delegated
    // constructor.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize Interruptor::sizeHint() const {
    // The 4 extra pixels leave 2 on each side of the track, room for the focus outline that
    // paintEvent draws around it.
    if (!esFila()) return QSize(int(kAnchoPista) + 4, int(kAltoPista) + 4);
    const int texto = fontMetrics().horizontalAdvance(text());
    // Three margins: before the label, between label and track, and after the track. A label 100
    // wide gives 48 + 100 + 44 = 192.
    return {3 * kMargenFila + texto + int(kAnchoPista), kAltoFila};
}

QSize Interruptor::minimumSizeHint() const {
    if (!esFila()) return sizeHint();
    // The label has no share in the minimum, because paintEvent can elide it.
    return {int(kAnchoPista) + 2 * kMargenFila, kAltoFila};
}

QRectF Interruptor::pista() const {
    // In a row 192 wide the track starts at 192 - 16 - 44 = 132, which leaves the label 132 - 32 =
    // 100.
    const qreal x = esFila() ? width() - kMargenFila - kAnchoPista : 2;
    return {x, (height() - kAltoPista) / 2.0, kAnchoPista, kAltoPista};
}

bool Interruptor::hitButton(const QPoint &pos) const { return rect().contains(pos); }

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
    const QRectF track = pista();
    if (esFila()) {
        if (hovered_ || hasFocus()) p.fillRect(rect(), palette::withOpacity(palette::primary, 0.05));
        p.setPen(isEnabled() ? palette::ink : palette::muted);
        const QRectF zonaTexto(kMargenFila, 0, track.left() - 2 * kMargenFila, height());
        p.drawText(zonaTexto, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, int(zonaTexto.width())));
    }
    QColor relleno = isChecked() ? palette::primary : palette::hairline;
    if (!isEnabled()) relleno = palette::withOpacity(relleno, 0.4);
    // A row shows focus by its tinted background, so just the bare switch gets an outline.
    p.setPen(!esFila() && hasFocus() ? QPen(palette::ink, 1.5) : Qt::NoPen);
    p.setBrush(relleno);
    p.drawRoundedRect(track, kAltoPista / 2, kAltoPista / 2);
    const qreal margen = 3;
    const qreal d = kAltoPista - 2 * margen;
    // The knob is 24 - 6 = 18 across. It starts 3 from the track's left edge when off and 44 - 3 -
    // 18 = 23 from it when on.
    const qreal x = isChecked() ? track.right() - margen - d : track.left() + margen;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + margen, d, d));
}
