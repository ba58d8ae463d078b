#include "core/widgets/interruptor.h"

#include "core/theme/palette.h"

#include <QPainter>

namespace {

constexpr int kAncho = 44;
constexpr int kAlto = 24;
constexpr int kMargenPerilla = 3;

} // namespace

Interruptor::Interruptor(QWidget *parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Interruptor::sizeHint() const { return QSize(kAncho + 4, kAlto + 4); }

bool Interruptor::hitButton(const QPoint &pos) const { return rect().contains(pos); }

void Interruptor::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pista(2, (height() - kAlto) / 2.0, kAncho, kAlto);
    QColor relleno = isChecked() ? palette::primary : palette::hairline;
    if (!isEnabled()) relleno = palette::withOpacity(relleno, 0.4);
    p.setPen(hasFocus() ? QPen(palette::ink, 1.5) : Qt::NoPen);
    p.setBrush(relleno);
    p.drawRoundedRect(pista, kAlto / 2.0, kAlto / 2.0);
    const qreal diametro = kAlto - 2 * kMargenPerilla;
    const qreal x = isChecked() ? pista.right() - kMargenPerilla - diametro : pista.left() + kMargenPerilla;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, pista.top() + kMargenPerilla, diametro, diametro));
}
