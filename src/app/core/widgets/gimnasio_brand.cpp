/*
 * Paints an icon with a name centred under it, both scaled from one size. sizeHint() and
 * paintEvent() repeat the same factors, so a change to one must be made in the other.
 */
#include "core/widgets/gimnasio_brand.h"

#include "core/theme/fonts.h"
#include "core/widgets/imagen_escalada.h"

#include <QPainter>
#include <QPixmap>

namespace {
const QString kName = QStringLiteral("Velmora");
} // namespace

GimnasioBrand::GimnasioBrand(qreal size, QWidget *parent) : QWidget(parent), size_(size) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(kName);
}

QFont GimnasioBrand::nameFont() const {
    QFont f(fonts::kFamily);
    // setPixelSize() needs a value above zero; a size of 48 gives 22, and tiny sizes are held at
    // 1.
    f.setPixelSize(qMax(1, qRound(size_ * 0.46)));
    return f;
}

QSize GimnasioBrand::sizeHint() const {
    const QFontMetricsF fm(nameFont());
    const qreal w = qMax(size_ * 1.6, fm.horizontalAdvance(kName));
    return QSize(qCeil(w), qCeil(size_ * 1.6 + size_ * 0.25 + fm.height()));
}

// May be narrower than the name, since painting shrinks it.
QSize GimnasioBrand::minimumSizeHint() const { return QSize(qCeil(size_ * 1.6), sizeHint().height()); }

void GimnasioBrand::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal icon = size_ * 1.6;
    imagen_escalada::dibujar(p, QRectF((width() - icon) / 2, 0, icon, icon), QStringLiteral(":/assets/images/icono_app.png"));

    const QFont f = nameFont();
    const QFontMetricsF fm(f);
    const qreal natural = fm.horizontalAdvance(kName);
    // Never above 1: a name 100 wide in a width of 80 gets 0.8. With the origin at the centre it
    // shrinks evenly from both sides.
    const qreal scale = qMin(1.0, width() / natural);
    const qreal top = icon + size_ * 0.25;
    p.translate(width() / 2.0, top);
    p.scale(scale, scale);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(-natural / 2, 0, natural, fm.height()), Qt::AlignCenter, kName);
}
