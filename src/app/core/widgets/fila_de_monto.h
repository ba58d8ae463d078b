#pragma once

// The row of a money report: an optional leading mark, title, muted subtitle and, at the
// right, an amount in bold 16 as "$1234.56" (object name "monto").

#include "core/widgets/list_tile.h"

#include <QString>
#include <QtGlobal>

namespace fila_de_monto {

ListTile *crear(const QString &titulo, const QString &subtitulo, qint64 centavos, QWidget *leading = nullptr);
// The amount's label alone, already written ("-$1500.50"), for rows of their own.
QWidget *monto(const QString &texto);

// "1 venta", "0 ventas", "3 ventas".
QString ventas(qint64 cantidad);

} // namespace fila_de_monto
