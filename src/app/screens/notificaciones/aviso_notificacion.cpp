/*
 * Lays out one notice as a clickable card and paints its tinted background. Colour and icon are
 * worked out once from the notice when the card is built, and the badge and the background then
 * share that colour. The notice itself isn't kept, so a changed notice needs a new card.
 */
#include "screens/notificaciones/aviso_notificacion.h"

#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/insignia_redonda.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

AvisoNotificacion::AvisoNotificacion(const NotificacionModel &aviso, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), onTap_(std::move(onTap)), color_(colorDe(aviso)), icono_(iconoDe(aviso)) {
    setObjectName(QStringLiteral("aviso"));
    setCursor(Qt::PointingHandCursor);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(16, 12, 12, 12);
    fila->setSpacing(16);
    // The round badge of the level's colour with the kind's icon in white.
    auto *insignia = new InsigniaRedonda(40, color_, this);
    insignia->setIcono(icono_, 22);
    fila->addWidget(insignia, 0, Qt::AlignVCenter);

    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new PlainLabel(aviso.titulo, this);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setWordWrap(true);
    QFont negrita(fonts::kFamily);
    negrita.setPixelSize(16);
    negrita.setBold(true);
    titulo->setFont(negrita);
    titulo->setStyleSheet(QStringLiteral("color: %1;").arg(palette::ink.name()));
    auto *detalle = new PlainLabel(aviso.detalle, this);
    detalle->setObjectName(QStringLiteral("detalle"));
    detalle->setWordWrap(true);
    detalle->setProperty("role", QStringLiteral("muted"));
    textos->addWidget(titulo);
    textos->addWidget(detalle);
    fila->addLayout(textos, 1);

    auto *chevron = new PlainLabel(this);
    chevron->setPixmap(material_icons::icon(QStringLiteral("chevron_right"), palette::muted).pixmap(24, 24));
    fila->addWidget(chevron, 0, Qt::AlignVCenter);
}

// Level alone decides the colour; the kind plays no part.
QColor AvisoNotificacion::colorDe(const NotificacionModel &aviso) {
    return aviso.esAlerta() ? palette::statusRed : palette::statusAmber;
}

// Only "stock" varies its icon with the level: an alert gives "remove_shopping_cart", anything
// else "inventory_2". A kind not named here falls back to the plain bell and still gets a card.
QString AvisoNotificacion::iconoDe(const NotificacionModel &aviso) {
    if (aviso.tipo == QLatin1String("stock"))
        return aviso.esAlerta() ? QStringLiteral("remove_shopping_cart") : QStringLiteral("inventory_2");
    if (aviso.tipo == QLatin1String("point")) return QStringLiteral("point_of_sale");
    if (aviso.tipo == QLatin1String("presupuesto")) return QStringLiteral("request_quote");
    return QStringLiteral("notifications");
}

void AvisoNotificacion::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::withOpacity(color_, 0.35), 1));
    p.setBrush(palette::withOpacity(color_, 0.06));
    // The half-pixel inset centres the 1-pixel outline on whole pixels, so its outer half isn't
    // cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// Acts on release, so pressing the card and letting go outside it cancels the click. The position
// is relative to the card, as rect() is. An empty onTap_ is allowed and makes the card do nothing.
void AvisoNotificacion::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}
