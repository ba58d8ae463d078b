/*
 * Builds the row of one account movement from its type, details and signed amount, and hands the
 * pieces to a ListTile without a badge.
 */
#include "screens/clientes/movimiento_cta_cte_item.h"

#include "core/formato/dinero.h"
#include "core/theme/palette.h"
#include "core/widgets/list_tile.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Any type other than "venta" and "pago" falls through to "Ajuste", including one not known here.
QString tituloDeMovimiento(const QString &tipo) {
    if (tipo == QLatin1String("venta")) return QStringLiteral("Venta a cuenta corriente");
    if (tipo == QLatin1String("pago")) return QStringLiteral("Pago");
    return QStringLiteral("Ajuste");
}

QString subtituloDeMovimiento(const CuentaCorrienteMovimientoModel &m) {
    // The day is taken in local time: a movement at 01:00 UTC shows the previous day at UTC-3.
    QStringList partes{m.createdAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))};
    if (m.usuarioNombre) partes << *m.usuarioNombre;
    if (m.nota) partes << *m.nota;
    return partes.join(QStringLiteral(" · "));
}

} // namespace

MovimientoCtaCteItem::MovimientoCtaCteItem(const CuentaCorrienteMovimientoModel &movimiento, QWidget *parent)
    : QWidget(parent) {
    // Only amounts above 0 get the "+" and the red; zero and negative ones are green with no sign
    // added here.
    const bool sube = movimiento.monto > 0; // the balance owed grows
    auto *monto = new QLabel((sube ? QStringLiteral("+") : QString()) + dinero::texto(movimiento.monto));
    monto->setObjectName(QStringLiteral("monto"));
    monto->setTextFormat(Qt::PlainText);
    monto->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 700; color: %1;")
                             .arg((sube ? palette::statusRed : palette::statusGreen).name()));
    tile_ = new ListTile(nullptr, tituloDeMovimiento(movimiento.tipo), subtituloDeMovimiento(movimiento), monto);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tile_);
}
