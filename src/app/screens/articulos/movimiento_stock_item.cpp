/*
 * Turns one movement into the icon, title and subtitle of a ListTile. The texts come from static
 * functions that need no widget, so they are ready before the base class is constructed.
 */
#include "screens/articulos/movimiento_stock_item.h"

#include "core/formato/formato.h"
#include "core/theme/palette.h"
#include "core/widgets/material_icons.h"

#include <QLabel>
#include <QStringList>

namespace {

QLabel *iconoDeMovimiento(qint64 cantidad) {
    auto *icono = new QLabel;
    icono->setObjectName(QStringLiteral("icono"));
    // Zero counts as not entering: a quantity of 0 gets the red upward arrow and "salida", like
    // -2.
    const bool entra = cantidad > 0;
    icono->setProperty("sentido", entra ? QStringLiteral("entrada") : QStringLiteral("salida"));
    icono->setPixmap(material_icons::icon(entra ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"),
                                          entra ? palette::statusGreen : palette::statusRed)
                         .pixmap(24, 24));
    return icono;
}

} // namespace

MovimientoStockItem::MovimientoStockItem(const MovimientoStockModel &m, QWidget *parent)
    : ListTile(iconoDeMovimiento(m.cantidad), titulo(m), subtitulo(m), nullptr, parent) {}

QString MovimientoStockItem::titulo(const MovimientoStockModel &m) {
    // QString::number writes the minus itself but never a plus, so only positive quantities need a
    // sign added.
    const QString cantidad = m.cantidad > 0 ? QStringLiteral("+") + QString::number(m.cantidad) : QString::number(m.cantidad);
    return cantidad + QStringLiteral(" · ") + m.motivo;
}

QString MovimientoStockItem::subtitulo(const MovimientoStockModel &m) {
    // The date is always present; joining a list leaves no stray separator when the user or the
    // note is missing.
    QStringList partes{fecha(m.createdAt)};
    if (m.usuarioNombre) partes << *m.usuarioNombre;
    if (m.nota) partes << *m.nota;
    return partes.join(QStringLiteral(" · "));
}

QString MovimientoStockItem::fecha(const QDateTime &momento) { return formato::fechaHoraCorta(momento.toLocalTime()); }
