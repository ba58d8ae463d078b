#pragma once

// The modal dialog "Convertir en venta": the payment method among the five (compact picker,
// "efectivo" at first), "Cancelar" and "Confirmar".
// Children by object name: "cancelar", "confirmar", and the picker's.

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class FormaPagoSelector;

class ConvertirVentaDialog : public FormDialog {
public:
    // `respuesta` gets the chosen method on "Confirmar", none when cancelled or dismissed.
    static ConvertirVentaDialog *abrir(QWidget *parent, std::function<void(std::optional<QString>)> respuesta);

    FormaPagoSelector *selector() const { return selector_; }
    QString formaPago() const { return formaPago_; }

private:
    explicit ConvertirVentaDialog(QWidget *parent);

    FormaPagoSelector *selector_;
    QString formaPago_;
};
