#pragma once

// Printing and sharing the electronic invoice of a sale. The sale must carry a voucher: one
// without fails at once. Failures of the document, the print dialog or the share sheet reach
// the caller.

#include "core/async/tasks.h"

struct VentaModel;

namespace state {
class Consumer;
class ProviderContainer;
} // namespace state

namespace factura_arca {

// Awaits the invoicing status (which never fails) and opens the print dialog with the invoice,
// on A4 or as an 80 mm ticket; completes when the dialog does.
async::Task<void> imprimirFactura(state::Consumer &ref, const VentaModel &venta, bool ticket = false);
async::Task<void> imprimirFactura(state::ProviderContainer &ref, const VentaModel &venta, bool ticket = false);

// The A4 invoice handed to the share sheet.
async::Task<void> compartirFactura(state::Consumer &ref, const VentaModel &venta);
async::Task<void> compartirFactura(state::ProviderContainer &ref, const VentaModel &venta);

} // namespace factura_arca
