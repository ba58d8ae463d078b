#pragma once

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class AppTextField;

// The modal dialog "Anular venta" (or another title: "Anular presupuesto"): one field "Motivo"
// (focused), "Cancelar" and "Anular".
// Children by object name: "motivo", "cancelar", "anular".
class AnularVentaDialog : public FormDialog {
public:
    using Respuesta = std::function<void(std::optional<QString>)>;

    // Opens the dialog over the window of `parent`. `respuesta` gets the reason trimmed on
    // "Anular" (or Enter in the field), none on "Cancelar" or when dismissed.
    static AnularVentaDialog *abrir(QWidget *parent, Respuesta respuesta,
                                    const QString &titulo = QStringLiteral("Anular venta"));

    AppTextField *campo() const { return campo_; }

private:
    AnularVentaDialog(QWidget *parent, const QString &titulo);

    AppTextField *campo_;
};
