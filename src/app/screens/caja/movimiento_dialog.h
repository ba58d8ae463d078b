#pragma once

// The modal dialog "Registrar movimiento": the kind ("Ingreso", chosen at start, or "Retiro"),
// the amount and the reason. "Confirmar" answers them once the amount is a number above 0 and
// the trimmed reason is not empty; otherwise nothing happens. "Cancelar" or dismissing it
// answers none. Children by object name: "ingreso", "retiro", "monto", "motivo", "cancelar",
// "confirmar".

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class AppTextField;
class CampoMonto;
class SelectorSegmentado;

struct MovimientoCaja {
    qint64 monto = 0; // cents, above 0
    QString nota;     // trimmed, not empty
    QString tipo;     // "ingreso" or "retiro"
    bool operator==(const MovimientoCaja &) const = default;
};

class MovimientoDialog : public FormDialog {
public:
    using Respuesta = std::function<void(std::optional<MovimientoCaja>)>;

    // Opens the dialog over the window of `parent` and deletes it when closed. `respuesta` runs
    // once, when it closes.
    static MovimientoDialog *abrir(QWidget *parent, Respuesta respuesta);

private:
    explicit MovimientoDialog(QWidget *parent);
    void confirmar() override;

    SelectorSegmentado *tipo_;
    CampoMonto *monto_;
    AppTextField *motivo_;
    std::optional<MovimientoCaja> resultado_;
};
