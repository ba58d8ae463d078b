/*
 * Tells the seller how a sale was recorded and offers what can be done next. The static functions
 * turn the sale into texts without touching any widget, and the constructor makes a label for each
 * one that is not empty. The buttons depend on the voucher and on the callbacks in the options;
 * the dialog itself prints nothing and leaves that to them.
 */
#include "screens/ventas/venta_resultado_dialog.h"

#include "core/formato/formato.h"
#include "core/theme/palette.h"
#include "core/widgets/plain_label.h"

#include <QPushButton>

QString VentaResultadoDialog::titulo(const VentaModel &venta) {
    return venta.pendienteSync ? QStringLiteral("Venta guardada sin conexión") : QStringLiteral("¡Venta registrada!");
}

QString VentaResultadoDialog::resumen(const VentaModel &venta) {
    // The total is in cents and the formatter takes pesos: 12345 becomes 123.45. Dividing by the
    // integer 100 would lose the cents.
    const QString total = QStringLiteral("Total: ") + formato::pesos(venta.total / 100.0);
    if (venta.pendienteSync) return QStringLiteral("Se sincroniza sola apenas vuelva internet.\n") + total;
    // A synced sale without a number still gets the line, ending after "#".
    return QStringLiteral("Venta #") + (venta.numero ? QString::number(*venta.numero) : QString()) + u'\n' + total;
}

VentaResultadoDialog::Comprobante VentaResultadoDialog::comprobante(const VentaModel &venta, bool facturaPedida) {
    // With no voucher there is something to say just when the sale waits for sync and an invoice
    // was asked for. Otherwise the text is empty and the constructor adds no label.
    if (!venta.comprobanteArca) {
        if (venta.pendienteSync && facturaPedida)
            return {QStringLiteral("La factura se hace al sincronizar."), palette::statusAmber};
        return {};
    }
    const ComprobanteArcaModel &c = *venta.comprobanteArca;
    // Authorised is tested first, then rejected; whatever is neither counts as pending. Absent
    // optional fields become empty text, so the sentence is still built.
    if (c.autorizado())
        return {c.nombreTipo + u' ' + c.numeroCompleto.value_or(QString()) + QStringLiteral("\nCAE ") +
                    c.cae.value_or(QString()),
                palette::statusGreen};
    if (c.rechazado())
        return {QStringLiteral("ARCA rechazó la factura: ") + c.error.value_or(QString()), palette::statusRed};
    return {QStringLiteral("La factura queda pendiente: se pide sola apenas ARCA responda."), palette::statusAmber};
}

QString VentaResultadoDialog::diferenciaCobro(const VentaModel &venta, std::optional<qint64> montoCobrado) {
    if (!montoCobrado || *montoCobrado == venta.total) return {};
    // The sign picks the sentence. With a total of 10000 cents and 9500 charged, the difference is
    // 500 and 5 pesos are still to be collected; with 10200 charged it is -200 and 2 pesos go
    // back. The amount is shown without its sign.
    const qint64 diferencia = venta.total - *montoCobrado;
    const QString pesos = formato::pesos((diferencia < 0 ? -diferencia : diferencia) / 100.0);
    return QStringLiteral("Con tarjeta se cobraron ") + formato::pesos(*montoCobrado / 100.0) +
           QStringLiteral(" y la venta quedó en ") + formato::pesos(venta.total / 100.0) +
           (diferencia > 0 ? QStringLiteral(": faltan cobrar ") + pesos + QStringLiteral(".")
                           : QStringLiteral(": hay que devolver ") + pesos + QStringLiteral("."));
}

// The base class is initialised before the members, so titulo() still sees the full sale before it
// is moved into venta_. The body must use venta_ from there on, and nuevaVenta_ in place of the
// option.
VentaResultadoDialog::VentaResultadoDialog(VentaModel venta, Opciones opciones, QWidget *parent)
    : FormDialog({.titulo = titulo(venta),
                  .confirmar = QStringLiteral("Nueva venta"),
                  .nombreConfirmar = QStringLiteral("nuevaVenta"),
                  .cancelar = QString(),
                  .confirmarRelleno = true,
                  .cerrarAlTocarFuera = true},
                 parent),
      venta_(std::move(venta)), nuevaVenta_(std::move(opciones.nuevaVenta)) {
    auto *resumenLabel = new PlainLabel(resumen(venta_));
    resumenLabel->setObjectName(QStringLiteral("resumenVenta"));
    resumenLabel->setStyleSheet(QStringLiteral("font-size: 16px;"));
    agregar(resumenLabel);

    const Comprobante texto = comprobante(venta_, opciones.facturaPedida);
    if (!texto.texto.isEmpty()) {
        auto *label = new PlainLabel(texto.texto);
        label->setObjectName(QStringLiteral("comprobante"));
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: %1;").arg(texto.color.name()));
        agregar(label);
    }

    if (const QString diferencia = diferenciaCobro(venta_, opciones.montoCobrado); !diferencia.isEmpty()) {
        auto *label = new PlainLabel(diferencia);
        label->setObjectName(QStringLiteral("diferenciaCobro"));
        label->setWordWrap(true);
        label->setStyleSheet(
            QStringLiteral("font-weight: bold; font-size: 15px; color: %1;").arg(palette::statusRed.name()));
        agregar(label);
    }

    const bool autorizado = venta_.comprobanteArca && venta_.comprobanteArca->autorizado();
    // Both print buttons need an authorised voucher and a callback. Each lambda keeps its own copy
    // of the callback, since the options are gone when the constructor returns. True asks for the
    // ticket, false for the A4 page.
    if (autorizado && opciones.imprimirFactura) {
        auto *ticket = boton(QStringLiteral("Ticket"), QStringLiteral("ticket"));
        auto *a4 = boton(QStringLiteral("Factura A4"), QStringLiteral("facturaA4"));
        connect(ticket, &QPushButton::clicked, this, [f = opciones.imprimirFactura] { f(true); });
        connect(a4, &QPushButton::clicked, this, [f = opciones.imprimirFactura] { f(false); });
        agregarBoton(ticket);
        agregarBoton(a4);
    }
    // This button does not depend on the voucher. The callback is tested because calling an empty
    // std::function throws.
    if (opciones.impresoraFiscal && opciones.imprimirTicket) {
        auto *fiscal = boton(QStringLiteral("Imprimir ticket"), QStringLiteral("imprimirTicket"));
        connect(fiscal, &QPushButton::clicked, this, opciones.imprimirTicket);
        agregarBoton(fiscal);
    }
}

void VentaResultadoDialog::confirmar() {
    // The callback is optional and runs while the dialog is still open; accept() closes it
    // afterwards.
    if (nuevaVenta_) nuevaVenta_();
    accept();
}

void VentaResultadoDialog::mostrar(QWidget *parent, VentaModel venta, Opciones opciones) {
    FormDialog::abrir(new VentaResultadoDialog(std::move(venta), std::move(opciones), parent), {});
}
