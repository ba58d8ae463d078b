/*
 * Draws the bell and, over it, a badge that follows the notices. render turns the provider's state
 * into badge_ and badgeColor_ and asks for a repaint; paintEvent only draws what those two hold. A
 * click pushes the notifications page on the navigator around the button.
 */
#include "screens/notificaciones/notificaciones_boton.h"

#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "providers/notificaciones_providers.h"
#include "providers/notificaciones_sondeo.h"
#include "screens/notificaciones/notificaciones_screen.h"

#include <QPainter>

#include <algorithm>

NotificacionesBoton::NotificacionesBoton(QWidget *parent)
    : IconButton(QStringLiteral("notifications_none"), Qt::white, QStringLiteral("Notificaciones"), 24, parent) {
    setObjectName(QStringLiteral("notificacionesBoton"));
    consumer_ = new state::Consumer(this, [this] { render(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new NotificacionesScreen);
    });
    // The callback is empty on purpose: what counts is the subscription, which holds the poll's
    // provider in use for as long as this consumer listens.
    consumer_->listen<bool>(notificaciones_sondeo::sondeoProvider, [](const bool *, const bool &) {});
    consumer_->renderNow();
}

NotificacionesBoton::~NotificacionesBoton() = default;

// Zero and negative counts give an empty text, which paintEvent takes as no badge; 99 stays "99"
// and 100 becomes "99+".
QString NotificacionesBoton::textoDelContador(qint64 cantidad) {
    if (cantidad <= 0) return QString();
    return cantidad > 99 ? QStringLiteral("99+") : QString::number(cantidad);
}

QColor NotificacionesBoton::colorDelContador(const NotificacionesModel &notificaciones) {
    const bool alerta = std::any_of(notificaciones.data.begin(), notificaciones.data.end(),
                                    [](const NotificacionModel &n) { return n.esAlerta(); });
    return alerta ? palette::statusRed : palette::accent;
}

void NotificacionesBoton::render() {
    const auto estado = consumer_->watch(notificaciones_providers::notificacionesProvider);
    const NotificacionesModel *modelo = estado.valueOrNull();
    // The number comes from total, while the colour looks through the entries in data.
    const qint64 cantidad = modelo ? modelo->total : 0;
    QString tooltip = cantidad > 0 ? QStringLiteral("Notificaciones (%1)").arg(cantidad) : QStringLiteral("Notificaciones");
    // Tested apart from the count, since a failed read with a total of 0 would otherwise hide the
    // badge as if there were no notices.
    if (modelo && modelo->lecturaFallida) {
        // Not read: how many is not known, which is not none.
        badge_ = QStringLiteral("?");
        badgeColor_ = palette::muted;
        tooltip = QStringLiteral("Notificaciones: no se pudieron leer los avisos");
    } else {
        badge_ = textoDelContador(cantidad);
        badgeColor_ = modelo ? colorDelContador(*modelo) : palette::accent;
    }
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    update();
}

void NotificacionesBoton::paintEvent(QPaintEvent *event) {
    IconButton::paintEvent(event);
    if (badge_.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(fonts::kFamily);
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    const int alto = 16;
    // The width is the text plus 8, but at least the height: a 6-pixel digit gives 14, raised to
    // 16, which with the radius of 8 is a circle, while a 20-pixel text gives a 28-wide pill.
    const int ancho = std::max(alto, p.fontMetrics().horizontalAdvance(badge_) + 8);
    // Starts 2 pixels right of the centre, so on a 40-pixel button the badge begins at x = 22 and
    // covers the bell's upper right.
    const QRectF caja(width() / 2.0 + 2, 3, ancho, alto);
    p.setPen(Qt::NoPen);
    p.setBrush(badgeColor_);
    p.drawRoundedRect(caja, alto / 2.0, alto / 2.0);
    p.setPen(Qt::white);
    p.drawText(caja, Qt::AlignCenter, badge_);
}
