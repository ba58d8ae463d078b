#pragma once

// The modal dialog "Ajustar stock": the direction ("Entrada", chosen at start, or "Salida"),
// the quantity and the reason. "Confirmar" answers them once the quantity is a whole number
// above 0 and the trimmed reason is not empty; otherwise nothing happens. "Cancelar" or
// dismissing it answers none. Children by object name: "entrada", "salida", "cantidad",
// "motivo", "cancelar", "confirmar".

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class AppTextField;
class SelectorSegmentado;

struct AjusteStock {
    qint64 cantidad = 0; // signed: positive in, negative out
    QString nota;        // the trimmed reason
    bool operator==(const AjusteStock &) const = default;
};

class AjustarStockDialog : public FormDialog {
public:
    using Respuesta = std::function<void(std::optional<AjusteStock>)>;

    // Opens the dialog over the window of `parent` and deletes it when closed; `respuesta` runs
    // once, when it closes.
    static AjustarStockDialog *abrir(QWidget *parent, Respuesta respuesta);

private:
    explicit AjustarStockDialog(QWidget *parent);
    void confirmar() override;

    SelectorSegmentado *sentido_;
    AppTextField *cantidad_;
    AppTextField *motivo_;
    std::optional<AjusteStock> resultado_;
};
