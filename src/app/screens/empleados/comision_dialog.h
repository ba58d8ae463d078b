#pragma once

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class AppTextField;

// The modal dialog "Comisión sobre sus ventas": one field "Porcentaje (%)" (focused,
// pre-filled with the current percentage), "Cancelar" and "Guardar". Children by object
// name: "porcentaje", "cancelar", "guardar".
class ComisionDialog : public FormDialog {
public:
    using Respuesta = std::function<void(std::optional<QString>)>;

    // Opens the dialog over the window of `parent` (it closes with it). `respuesta` gets the
    // field's text trimmed on "Guardar", none on "Cancelar" or when dismissed.
    static ComisionDialog *abrir(QWidget *parent, std::optional<qint64> actual, Respuesta respuesta);

    AppTextField *campo() const { return campo_; }

private:
    ComisionDialog(QWidget *parent, std::optional<qint64> actual);

    AppTextField *campo_;
};
