#pragma once

// The modal dialog "Cerrar caja", given the period's summary or none: the expected cash (the
// service's "total_efectivo") or, without a summary, that it is worked out on synchronising;
// the current-account sales when there are any; the field "Monto final contado". "Cerrar caja"
// answers the counted cents once the amount reads as 0 or more; otherwise nothing happens.
// "Cancelar" or dismissing it answers none. Children by object name: "esperado",
// "cuentaCorriente", "montoFinal", "cancelar", "cerrar".

#include "models/caja_resumen_model.h"

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class CampoMonto;

class CerrarCajaDialog : public FormDialog {
public:
    using Respuesta = std::function<void(std::optional<qint64>)>;

    // Opens the dialog over the window of `parent` and deletes it when closed. `respuesta` runs
    // once, when it closes.
    static CerrarCajaDialog *abrir(QWidget *parent, std::optional<CajaResumenModel> resumen, Respuesta respuesta);

private:
    CerrarCajaDialog(QWidget *parent, const std::optional<CajaResumenModel> &resumen);
    void confirmar() override;

    CampoMonto *monto_;
    std::optional<qint64> resultado_;
};
