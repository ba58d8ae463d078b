/*
 * Prints or shares a sale's electronic invoice through two coroutines that serve both kinds of
 * state container. Each public function reads the status future and passes it on with a copy of
 * the sale; the coroutine checks the voucher, awaits the status, then builds the document and
 * hands it over under a file name made from the voucher.
 */
#include "screens/ventas/factura_arca.h"

#include "core/documentos/impresion.h"
#include "core/documentos/nombre_de_archivo.h"
#include "core/state/consumer.h"
#include "models/venta_model.h"
#include "providers/arca_providers.h"
#include "screens/ventas/factura_pdf.h"

#include <stdexcept>

namespace factura_arca {

namespace {

const ComprobanteArcaModel &comprobanteDe(const VentaModel &venta) {
    if (!venta.comprobanteArca) throw std::invalid_argument("La venta no tiene factura electrónica.");
    return *venta.comprobanteArca;
}

// "Factura B 0003-00000015.pdf", safe as a file name.
QString archivo(const ComprobanteArcaModel &c) {
    return documento::nombreDeArchivo(c.nombreTipo + u' ' + c.numeroCompleto.value_or(QString()) +
                                      QStringLiteral(".pdf"));
}

// Takes its arguments by value, so the coroutine keeps its own copies and does not depend on the
// lambda that calls it.
async::Task<documento::Documento> documentoDeFactura(ComprobanteArcaModel comprobante, ArcaEstado estado,
                                                     VentaModel venta, bool ticket) {
    co_return factura_pdf::facturaDocumento(comprobante, estado, venta, ticket);
}

async::Task<void> imprimirConEstado(async::Task<ArcaEstado> leerEstado, VentaModel venta, bool ticket) {
    // Checked before the wait, so a sale without a voucher fails without waiting for the status.
    const ComprobanteArcaModel comprobante = comprobanteDe(venta);
    const ArcaEstado estado = co_await std::move(leerEstado);
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    const documento::ConstruirDocumento construir = [comprobante, estado, venta, ticket] {
        return documentoDeFactura(comprobante, estado, venta, ticket);
    };
    co_await documento::imprimir(archivo(comprobante), construir);
}

async::Task<void> compartirConEstado(async::Task<ArcaEstado> leerEstado, VentaModel venta) {
    const ComprobanteArcaModel comprobante = comprobanteDe(venta);
    const ArcaEstado estado = co_await std::move(leerEstado);
    // The last argument rules out the ticket layout: sharing is always A4.
    const QByteArray pdf = co_await factura_pdf::facturaPdf(comprobante, estado, venta, false);
    co_await documento::compartir(pdf, archivo(comprobante));
}

} // namespace

// `ref` is used only here, before the coroutine is made, so it need not outlive the wait. The same
// holds for the three functions below.
async::Task<void> imprimirFactura(state::Consumer &ref, const VentaModel &venta, bool ticket) {
    return imprimirConEstado(ref.read(arca_providers::arcaEstadoProvider.future()), venta, ticket);
}

async::Task<void> imprimirFactura(state::ProviderContainer &ref, const VentaModel &venta, bool ticket) {
    return imprimirConEstado(ref.read(arca_providers::arcaEstadoProvider.future()), venta, ticket);
}

async::Task<void> compartirFactura(state::Consumer &ref, const VentaModel &venta) {
    return compartirConEstado(ref.read(arca_providers::arcaEstadoProvider.future()), venta);
}

async::Task<void> compartirFactura(state::ProviderContainer &ref, const VentaModel &venta) {
    return compartirConEstado(ref.read(arca_providers::arcaEstadoProvider.future()), venta);
}

} // namespace factura_arca
