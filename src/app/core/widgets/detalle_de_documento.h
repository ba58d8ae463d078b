#pragma once

// The pieces of the detail and the list row of a commercial document (a purchase, a delivery
// note): a heading with a state chip, plain texts, the lines of articles and the total row.
// Texts are plain text; amounts are written with dinero::texto ("$1234.56").
//
//   columna->addWidget(detalle_de_documento::encabezado(nombre, QStringLiteral("Anulada"), palette::statusRed));
//   columna->addWidget(detalle_de_documento::linea(descripcion, 3, 15000, 45000));
//   columna->addWidget(detalle_de_documento::filaDeTotal(total));
//
// Object names: "encabezado", "chip", "linea" (each line, a ListTile), "total" (the total's
// amount), "monto" and "estado" (the row's trailing amount and state).

#include <QColor>
#include <QString>
#include <QtGlobal>

class ListTile;
class PlainLabel;
class QWidget;

namespace detalle_de_documento {

// A wrapped plain text with an object name and an optional style sheet.
PlainLabel *texto(const QString &texto, const QString &nombre, const QString &estilo = {});
// The document's name in a large style, with a chip in white on `colorChip` at its right when
// `chip` is not empty.
QWidget *encabezado(const QString &titulo, const QString &chip = {}, const QColor &colorChip = {});
// The same heading with a chip of the caller's own at its right, when not null.
QWidget *encabezado(const QString &titulo, QWidget *chip);
// A thin horizontal rule.
QWidget *divisor();
// A section heading ("Artículos").
PlainLabel *titulo(const QString &texto);
// One stored line: the description over "3 x $150.00", and "$450.00" at the right.
ListTile *linea(const QString &descripcion, qint64 cantidad, qint64 precioUnitario, qint64 subtotal);
// "Total" and the amount, both bold.
QWidget *filaDeTotal(qint64 centavos);
// The trailing part of a list row: the total in bold and, when `estado` is not empty, that
// text below it, small, in `color`.
QWidget *montoConEstado(qint64 centavos, const QString &estado = {}, const QColor &color = {});

} // namespace detalle_de_documento
