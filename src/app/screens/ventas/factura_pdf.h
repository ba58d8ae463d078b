#pragma once

// The electronic invoice of a sale as a PDF: on A4 (as many pages as its lines need) or on one
// 80 mm roll ticket. Everything fiscal on it (letter, type, number, amounts, CAE, QR content)
// comes from the voucher the service authorised; the issuer's lines from the invoicing status.

#include "core/async/tasks.h"
#include "core/documentos/documento.h"

#include <QByteArray>

struct ArcaEstado;
struct ComprobanteArcaModel;
struct VentaModel;

namespace factura_pdf {

// The document itself (it keeps no reference to its arguments). Fails as facturaPdf does.
documento::Documento facturaDocumento(const ComprobanteArcaModel &comprobante, const ArcaEstado &estado,
                                      const VentaModel &venta, bool ticket);

// Fails with documento::ErrorDeDocumento when a font asset cannot be loaded or the QR content
// cannot be encoded.
async::Task<QByteArray> facturaPdf(ComprobanteArcaModel comprobante, ArcaEstado estado, VentaModel venta,
                                   bool ticket = false);

} // namespace factura_pdf
