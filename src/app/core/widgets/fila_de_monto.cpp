/*
 * Builds report rows by formatting cents into a bold amount label and placing it at the end of a
 * list tile.
 */
#include "core/widgets/fila_de_monto.h"

#include "core/formato/dinero.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/plain_label.h"

#include <QLabel>

namespace fila_de_monto {

ListTile *crear(const QString &titulo, const QString &subtitulo, qint64 centavos, QWidget *leading) {
    return new ListTile(leading, titulo, subtitulo, monto(dinero::texto(centavos)));
}

// Takes finished text, so a caller can choose the sign or format and keep the same look.
QWidget *monto(const QString &texto) {
    auto *label = new PlainLabel(texto);
    label->setObjectName(QStringLiteral("monto"));
    label->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #1B1C22;"));
    return label;
}

// Only exactly 1 is singular; 0 takes the plural.
QString ventas(qint64 cantidad) {
    return QString::number(cantidad) + (cantidad == 1 ? QStringLiteral(" venta") : QStringLiteral(" ventas"));
}

} // namespace fila_de_monto
