#pragma once

// The result of a recorded sale: its number (or that it was kept offline), its total and the
// state of its tax voucher, with the printing the voucher and the business allow and "Nueva
// venta". It shows the sale as it was when recorded.
// When the card was charged another amount than the recorded total, it says so.
// Children by object name: "tituloDialogo", "resumenVenta", "comprobante", "diferenciaCobro"; buttons "ticket",
// "facturaA4", "imprimirTicket", "nuevaVenta".

#include "core/widgets/form_dialog.h"
#include "models/venta_model.h"

#include <QColor>

#include <functional>
#include <optional>

class VentaResultadoDialog : public FormDialog {
    Q_OBJECT
public:
    struct Opciones {
        // The invoice switch was on and electronic invoicing active when the sale was recorded.
        bool facturaPedida = false;
        // The signed-in user has a fiscal printer model set.
        bool impresoraFiscal = false;
        // What the card was charged on the Point terminal for this sale, in cents.
        std::optional<qint64> montoCobrado;
        std::function<void(bool ticket)> imprimirFactura; // "Ticket" (true) and "Factura A4"
        std::function<void()> imprimirTicket;              // "Imprimir ticket"
        std::function<void()> nuevaVenta;                  // "Nueva venta", before closing
    };

    VentaResultadoDialog(VentaModel venta, Opciones opciones, QWidget *parent = nullptr);

    // Opens it over the window of `parent`, modal, and deletes it once closed.
    static void mostrar(QWidget *parent, VentaModel venta, Opciones opciones);

    // "¡Venta registrada!" or "Venta guardada sin conexión".
    static QString titulo(const VentaModel &venta);
    // The lines of the first text.
    static QString resumen(const VentaModel &venta);
    // The second text and its colour; empty when there is none.
    struct Comprobante {
        QString texto;
        QColor color;
    };
    static Comprobante comprobante(const VentaModel &venta, bool facturaPedida);
    // The difference between the card charge and the recorded total; empty when they agree.
    static QString diferenciaCobro(const VentaModel &venta, std::optional<qint64> montoCobrado);

protected:
    // "Nueva venta".
    void confirmar() override;

private:
    VentaModel venta_;
    std::function<void()> nuevaVenta_;
};
