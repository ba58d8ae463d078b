/*
 * Collects a register movement and answers it as one MovimientoCaja. Pressing Enter in the reason
 * and the confirm button share confirmar(), which fills resultado_ before accepting; the callback
 * in abrir() then reads it, or answers none when the dialog was not accepted.
 */
#include "screens/caja/movimiento_dialog.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/selector_segmentado.h"

MovimientoDialog::MovimientoDialog(QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Registrar movimiento"), .confirmar = QStringLiteral("Confirmar")}, parent) {
    setObjectName(QStringLiteral("movimientoDialog"));

    tipo_ = new SelectorSegmentado({{QStringLiteral("ingreso"), QStringLiteral("Ingreso")},
                                    {QStringLiteral("retiro"), QStringLiteral("Retiro")}});
    monto_ = new CampoMonto(QStringLiteral("Monto"));
    monto_->setObjectName(QStringLiteral("monto"));
    motivo_ = new AppTextField({.label = QStringLiteral("Motivo (obligatorio)")});
    motivo_->setObjectName(QStringLiteral("motivo"));
    connect(motivo_, &AppTextField::submitted, this, [this] { confirmar(); });

    agregar(tipo_);
    agregar(monto_);
    agregar(motivo_);
}

MovimientoDialog *MovimientoDialog::abrir(QWidget *parent, Respuesta respuesta) {
    auto *dialog = new MovimientoDialog(parent);
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        if (respuesta) respuesta(aceptado ? dialog->resultado_ : std::nullopt);
    });
    return dialog;
}

void MovimientoDialog::confirmar() {
    // Both fields are checked before the joint return, so a bad amount does not hold back the
    // error on the reason.
    const std::optional<qint64> centavos = monto_->validar(true);
    const QString nota = motivo_->text().trimmed();
    // Set on every attempt: the empty string clears an earlier error. A reason of three spaces
    // trims to nothing and is refused.
    motivo_->setErrorText(nota.isEmpty() ? QStringLiteral("Ingresá el motivo.") : QString());
    if (!centavos || nota.isEmpty()) return;
    resultado_ = MovimientoCaja{*centavos, nota, tipo_->valor()};
    accept();
}
