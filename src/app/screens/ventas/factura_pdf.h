#pragma once

// The electronic invoice of a sale as a PDF: on A4 (as many pages as its lines need) or on one
// 80 mm roll ticket. Everything fiscal on it (letter, type, number, amounts, CAE, QR content)
// comes from the voucher the service authorised; the issuer's lines from the invoicing status.

#include "core/async/tasks.h"

#include <QByteArray>

struct ArcaEstado;
struct ComprobanteArcaModel;
struct VentaModel;

namespace factura_pdf {

// Fails with documento::ErrorDeDocumento when a font asset cannot be loaded or the QR content
// cannot be encoded.
async::Task<QByteArray> facturaPdf(ComprobanteArcaModel comprobante, ArcaEstado estado, VentaModel venta,
                                   bool ticket = false);

} // namespace factura_pdf
