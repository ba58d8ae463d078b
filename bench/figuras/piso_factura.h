#pragma once

// The floor of the invoice figures: every text the invoice shows, drawn straight with
// QPdfWriter and QPainter::drawText at fixed places, each laid out by Qt once.

#include <QByteArray>

struct ArcaEstado;
struct ComprobanteArcaModel;
struct VentaModel;

namespace piso_factura {

// The A4 invoice with `filasPorPagina` item lines on each page, or the 80 mm ticket on one page.
QByteArray dibujar(const ComprobanteArcaModel &c, const ArcaEstado &e, const VentaModel &v, bool ticket,
                   int filasPorPagina);

} // namespace piso_factura
