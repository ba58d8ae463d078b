/*
 * Makes a push button without a parent, for the caller to place, and stores its variant as a
 * string property that style sheets can select on.
 */
#include "core/widgets/botones.h"

#include "core/widgets/material_icons.h"

#include <QPushButton>

namespace botones {

QPushButton *nuevo(const QString &texto, const QString &nombre, Variante variante, const QString &icono,
                   const QColor &colorIcono) {
    auto *b = new QPushButton(texto);
    b->setObjectName(nombre);
    b->setProperty("variant", variante == Variante::texto       ? QStringLiteral("text")
                              : variante == Variante::delineado ? QStringLiteral("outlined")
                                                                : QStringLiteral("filled"));
    b->setCursor(Qt::PointingHandCursor);
    if (!icono.isEmpty()) {
        // A default QColor is invalid, so leaving the argument out picks the variant's colour,
        // while a valid one wins on any variant.
        const QColor color = colorIcono.isValid()               ? colorIcono
                             : variante == Variante::relleno ? QColor(Qt::white)
                                                              : QColor(0x3D4FA8);
        b->setIcon(material_icons::icon(icono, color));
    }
    return b;
}

} // namespace botones
