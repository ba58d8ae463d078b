#pragma once

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class AppTextField;

// The modal dialog "Anular venta": one field "Motivo" (focused), "Cancelar" and "Anular".
// Children by object name: "motivo", "cancelar", "anular".
class AnularVentaDialog : public FormDialog {
public:
    using Respuesta = std::function<void(std::optional<QString>)>;

    // Opens the dialog over the window of `parent`. `respuesta` gets the reason trimmed on
    // "Anular" (or Enter in the field), none on "Cancelar" or when dismissed.
    static AnularVentaDialog *abrir(QWidget *parent, Respuesta respuesta);

    AppTextField *campo() const { return campo_; }

private:
    explicit AnularVentaDialog(QWidget *parent);

    AppTextField *campo_;
};
