/*
 * Reduces the state of a quote to one short notice and builds the tinted box that displays it. The
 * states are tested in a fixed order and the first match supplies icon, colour and text; the
 * widget builder starts from that result and gives null when there is none. Nothing is kept
 * between calls, so a box does not follow later changes of its quote.
 */
#include "screens/presupuestos/aviso_cliente.h"

#include "core/theme/palette.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "models/presupuesto_model.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace aviso_cliente {

namespace {

// " el 05/03 a las 09:07" when the moment is known.
QString elDia(const std::optional<QDateTime> &momento) {
    // The leading space travels with the date, so an unknown moment still ends cleanly: "El
    // cliente lo aceptó."
    return momento ? QStringLiteral(" el ") + cuando(*momento) : QString();
}

} // namespace

QString cuando(const QDateTime &momento) {
    // " a las " is joined outside the format strings because toString would read its letters as
    // fields, such as "s" for seconds.
    return momento.toString(QStringLiteral("dd/MM")) + QStringLiteral(" a las ") + momento.toString(QStringLiteral("HH:mm"));
}

std::optional<Aviso> avisoDe(const PresupuestoModel &p) {
    // The customer's answer comes before expiry and opening: an accepted quote that is also
    // vencido and has vistoAt still gets the green notice.
    if (p.aceptado()) {
        QString texto = QStringLiteral("El cliente lo aceptó") + elDia(p.respondidoAt) + u'.';
        if (p.estaVigente()) texto += QStringLiteral(" Ya podés convertirlo en venta.");
        return Aviso{QStringLiteral("check_circle"), palette::statusGreen, texto};
    }
    if (p.rechazado())
        return Aviso{QStringLiteral("cancel"), palette::statusRed,
                     QStringLiteral("El cliente lo rechazó") + elDia(p.respondidoAt) + u'.'};
    // Both conditions are needed here, so estaVigente() is not the opposite of vencido.
    if (p.estaVigente() && p.vencido)
        return Aviso{QStringLiteral("event_busy"), palette::statusAmber,
                     QStringLiteral("Está vencido. Duplicalo para mandarle uno con los precios de hoy.")};
    // Tested before the link, since a quote with both vistoAt and enlace would otherwise be
    // reported as unopened.
    if (p.vistoAt)
        return Aviso{QStringLiteral("visibility"), palette::primary,
                     QStringLiteral("El cliente lo abrió el ") + cuando(*p.vistoAt) + u'.'};
    if (p.enlace)
        return Aviso{QStringLiteral("schedule_send"), palette::muted,
                     QStringLiteral("Enviado: el cliente todavía no lo abrió.")};
    return std::nullopt;
}

QWidget *crear(const PresupuestoModel &p) {
    const std::optional<Aviso> aviso = avisoDe(p);
    if (!aviso) return nullptr;
    auto *caja = new QWidget;
    caja->setObjectName(QStringLiteral("avisoCliente"));
    caja->setAttribute(Qt::WA_StyledBackground, true);
    // The name selector keeps the tint off the child labels, and HexArgb carries the alpha, which
    // the default colour name would drop.
    caja->setStyleSheet(QStringLiteral("#avisoCliente { background-color: %1; border-radius: 10px; }")
                            .arg(palette::withOpacity(aviso->color, 0.10).name(QColor::HexArgb)));
    auto *fila = new QHBoxLayout(caja);
    fila->setContentsMargins(12, 12, 12, 12);
    fila->setSpacing(10);
    auto *icono = new PlainLabel;
    icono->setPixmap(material_icons::icon(aviso->icono, aviso->color).pixmap(22, 22));
    fila->addWidget(icono, 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    auto *texto = new PlainLabel(aviso->texto);
    texto->setObjectName(QStringLiteral("avisoTexto"));
    texto->setWordWrap(true);
    texto->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(aviso->color.name()));
    textos->addWidget(texto);
    // The comment goes under whichever notice was chosen, not just under an acceptance or
    // rejection.
    if (p.respuestaComentario) {
        auto *comentario = new PlainLabel(QStringLiteral("\"") + *p.respuestaComentario + QStringLiteral("\""));
        comentario->setObjectName(QStringLiteral("avisoComentario"));
        comentario->setWordWrap(true);
        comentario->setStyleSheet(QStringLiteral("font-style: italic;"));
        textos->addWidget(comentario);
    }
    fila->addLayout(textos, 1);
    // The box has no parent yet, so the caller must place it in a layout or delete it.
    return caja;
}

} // namespace aviso_cliente
