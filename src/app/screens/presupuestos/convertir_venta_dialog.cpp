/*
 * Asks for the payment method of a sale and passes the answer to a callback. The picker writes
 * each choice into a field, and closing the dialog turns that field, or nothing, into the answer.
 */
#include "screens/presupuestos/convertir_venta_dialog.h"

#include "screens/ventas/forma_pago_selector.h"

ConvertirVentaDialog::ConvertirVentaDialog(QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Convertir en venta"), .confirmar = QStringLiteral("Confirmar"),
                  .anchoMinimo = 420},
                 parent),
      formaPago_(forma_pago_selector::efectivo) {
    setObjectName(QStringLiteral("convertirVentaDialog"));
    using namespace forma_pago_selector;
    selector_ = new FormaPagoSelector(
        formaPago_,
        [this](const QString &codigo) {
            // The stored code and the marked option change together, so what is highlighted is
            // what gets returned.
            formaPago_ = codigo;
            selector_->setSeleccionado(codigo);
        },
        {efectivo, tarjeta, transferencia, mercadoPago, cuentaCorriente}, true);
    agregar(selector_);
}

ConvertirVentaDialog *ConvertirVentaDialog::abrir(QWidget *parent, std::function<void(std::optional<QString>)> respuesta) {
    auto *dialog = new ConvertirVentaDialog(parent);
    // The method is read on closing, so confirming without touching the picker answers efectivo.
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        respuesta(aceptado ? std::optional<QString>(dialog->formaPago_) : std::nullopt);
    });
    return dialog;
}
