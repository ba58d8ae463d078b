/*
 * Builds the row of one member by turning the model into the parts of a ListTile: a coloured
 * initial, two lines of text and optional warning icons. Everything is read from the model in the
 * constructor and no model is kept, so a changed member needs a new tile. The text helpers in
 * socio_tile are free functions that depend on their argument alone.
 */
#include "screens/socios/socio_tile.h"

#include "core/theme/palette.h"
#include "core/widgets/insignia_redonda.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>

namespace {

const QColor kSocioActivo(0x8B, 0x5F, 0xE0);
const QColor kSocioInactivo(0x6C, 0x7A, 0x94);

// A circle of `color` with one white letter.
InsigniaRedonda *inicialDeSocio(const QString &letra, const QColor &color) {
    auto *inicial = new InsigniaRedonda(40, color);
    inicial->setObjectName(QStringLiteral("inicial"));
    inicial->setAccessibleName(letra);
    inicial->setLetra(letra, 18);
    return inicial;
}

// The icon has no text of its own, so the tooltip doubles as its accessible name.
PlainLabel *iconoDeSocio(const QString &nombre, const QString &icono, const QColor &color, const QString &tooltip) {
    auto *l = new PlainLabel;
    l->setObjectName(nombre);
    l->setPixmap(material_icons::icon(icono, color).pixmap(22, 22));
    l->setToolTip(tooltip);
    l->setAccessibleName(tooltip);
    return l;
}

} // namespace

namespace socio_tile {

QString lineaDni(const SocioModel &socio) {
    QString linea = QStringLiteral("DNI ") + socio.dni;
    if (!socio.activo) linea += QStringLiteral(" · Inactivo");
    return linea;
}

// "ana" gives "A"; the empty case is handled apart because left(1) would leave the circle blank.
QString inicial(const QString &nombre) { return nombre.isEmpty() ? QStringLiteral("?") : nombre.left(1).toUpper(); }

} // namespace socio_tile

SocioTile::SocioTile(const SocioModel &socio, std::function<void()> alTocar, QWidget *parent) : QWidget(parent) {
    // Stays null when neither warning applies, so the tile gets no trailing widget rather than an
    // empty one. With both, the health alert comes first.
    QWidget *iconos = nullptr;
    if (socio.alertaSalud || socio.aptoVencido) {
        iconos = new QWidget;
        auto *fila = new QHBoxLayout(iconos);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(8);
        if (socio.alertaSalud)
            fila->addWidget(iconoDeSocio(QStringLiteral("alertaSalud"), QStringLiteral("health_and_safety"),
                                         palette::statusAmber, QStringLiteral("Tiene una alerta de salud")));
        if (socio.aptoVencido)
            fila->addWidget(iconoDeSocio(QStringLiteral("aptoVencido"), QStringLiteral("event_busy"),
                                         palette::statusRed, QStringLiteral("Apto médico vencido")));
    }
    tile_ = new ListTile(inicialDeSocio(socio_tile::inicial(socio.nombre), socio.activo ? kSocioActivo : kSocioInactivo),
                         socio.nombre, socio_tile::lineaDni(socio), iconos);
    tile_->setOnTap(std::move(alTocar));
    auto *v = new QHBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // Adding the tile to this widget's layout also makes it a child, so it is destroyed together
    // with the row.
    v->addWidget(tile_);
}
