#pragma once

// The invoice box of a sale. Without a voucher: nothing when invoicing is not active or the
// sale is voided or waits to be synchronised, else "Hacer factura electrónica". With one: a box
// tinted by its state (authorised green, rejected red, otherwise amber) with its title, its CAE
// or message, and its actions: print on A4 or as an 80 mm ticket, send the public link by
// WhatsApp, copy it, save the PDF; or "Reintentar ahora" when not authorised. An invoice request
// goes through the sales' writes, which read the sale again; the owner passes the new sale on.
//
// Children by object name: "hacerFactura", "comprobante", "tituloFactura", "detalleFactura",
// "prueba", "imprimirA4", "ticket", "whatsapp", "copiarEnlace", "pdf", "reintentar".

#include "core/async/tasks.h"
#include "models/venta_model.h"

#include <QWidget>


namespace state {
class Consumer;
}

class FacturaArcaSeccion : public QWidget {
    Q_OBJECT
public:
    explicit FacturaArcaSeccion(VentaModel venta, QWidget *parent = nullptr);

    // The sale as reloaded by the owner; the running request, if any, goes on.
    void setVenta(VentaModel venta);
    bool ocupada() const { return ocupada_; }

private:
    void render();
    QWidget *botonHacerFactura();
    QWidget *cajaDelComprobante(const ComprobanteArcaModel &comprobante);
    void setOcupada(bool ocupada);

    async::Task<void> facturar();
    async::Task<void> enviarWhatsApp(bool soloCopiar);
    async::Task<void> imprimir(bool ticket);
    async::Task<void> compartir();

    VentaModel venta_;
    state::Consumer *consumer_;
    QWidget *contenido_ = nullptr;
    bool ocupada_ = false;
};
