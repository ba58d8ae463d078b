/*
 * Turns one expiring membership or one absent member into a list tile: a painted circle in front,
 * two texts, and a WhatsApp button or a grey icon at the end. Both row builders share the circle
 * and button helpers and differ in colours, texts and the extra notice line. The rows do nothing
 * by themselves: taps and link clicks go to the functions the caller passes in.
 */
#include "screens/vencimientos/vencimiento_filas.h"

#include "core/theme/palette.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QPainter>

namespace {

// A filled circle of `color` with a white icon.
PlainLabel *circuloDeVencimiento(const QString &icono, const QColor &color) {
    // The 22 pixel icon is centred in the 40 pixel circle: (40 - 22) / 2 = 9 on each side.
    QPixmap p(40, 40);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(color);
    pintor.drawEllipse(0, 0, 40, 40);
    material_icons::icon(icono, Qt::white).paint(&pintor, QRect(9, 9, 22, 22));
    // Painting has to end before the pixmap is handed to the label.
    pintor.end();
    auto *l = new PlainLabel;
    l->setObjectName(QStringLiteral("circulo"));
    l->setAccessibleName(icono);
    l->setPixmap(p);
    return l;
}

QWidget *botonDeWhatsapp(const std::optional<QString> &url, vencimientos_screen::Escribir escribir) {
    if (!url) {
        auto *sin = new PlainLabel;
        sin->setObjectName(QStringLiteral("sinTelefono"));
        sin->setToolTip(QStringLiteral("Sin teléfono cargado"));
        sin->setPixmap(material_icons::icon(QStringLiteral("phone_disabled"), Qt::gray).pixmap(24, 24));
        return sin;
    }
    auto *b = new IconButton(QStringLiteral("chat"), palette::statusGreen, QStringLiteral("Escribirle por WhatsApp"));
    b->setObjectName(QStringLiteral("whatsapp"));
    // The address is copied out of the optional into the handler, so the button does not depend on
    // the model it was built from. With the button as context, the connection ends with it.
    QObject::connect(b, &QAbstractButton::clicked, b, [escribir, direccion = *url] { escribir(direccion); });
    return b;
}

} // namespace

namespace vencimientos_screen {

ListTile *filaDeVencimiento(const VencimientoModel &v, Escribir escribir, std::function<void()> alTocar) {
    // The last day still counts as expiring: 0 days left gives the amber clock, -1 gives the red
    // "event_busy".
    const bool vencido = v.diasRestantes < 0;
    auto *fila = new ListTile(circuloDeVencimiento(vencido ? QStringLiteral("event_busy") : QStringLiteral("schedule"),
                                                   vencido ? palette::statusRed : palette::statusAmber),
                              v.nombre, v.servicio + QStringLiteral(" · ") + v.plazoTexto() + QStringLiteral(" (") + v.venceTexto() + QStringLiteral(")"),
                              botonDeWhatsapp(v.whatsappUrl, escribir));
    if (v.avisoEnviado) {
        auto *aviso = new PlainLabel(QStringLiteral("Aviso enviado por WhatsApp"));
        aviso->setObjectName(QStringLiteral("avisoEnviado"));
        aviso->setProperty("role", QStringLiteral("muted"));
        fila->addLine(aviso);
    }
    fila->setOnTap(std::move(alTocar));
    return fila;
}

ListTile *filaDeAusente(const AusenteModel &a, Escribir escribir, std::function<void()> alTocar) {
    // The window of days plays no part here; the row states the member's own absence, so
    // diasAusente 21 adds " (21 días)" after the visit text.
    auto *fila = new ListTile(circuloDeVencimiento(QStringLiteral("directions_run"), QColor(0x23, 0xAF, 0xCB)), a.nombre,
                              a.servicio + QStringLiteral(" · ") + a.visitaTexto() + QStringLiteral(" (%1 días)").arg(a.diasAusente),
                              botonDeWhatsapp(a.whatsappUrl, escribir));
    fila->setOnTap(std::move(alTocar));
    return fila;
}

} // namespace vencimientos_screen
