#pragma once

// A picture of the resources at the size it is drawn, decoded and scaled once per size, so
// that a paint handler only copies pixels.

#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace imagen_escalada {

// Draws the resource picture `recurso` filling `destino` (logical units of `p`), from a copy
// scaled once to the device pixels it covers.
void dibujar(QPainter &p, const QRectF &destino, const QString &recurso);

} // namespace imagen_escalada
