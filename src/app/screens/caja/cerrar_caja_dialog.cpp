/*
 * Asks for the cash counted at closing and hands it back in cents through a callback. The
 * constructor puts the grey lines above the amount field; confirmar() stores the checked amount in
 * resultado_ and only then accepts, so the closing callback finds it filled. A dialog closed
 * without acceptance answers none.
 */
#include "screens/caja/cerrar_caja_dialog.h"

#include "core/formato/dinero.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/plain_label.h"

namespace {

// A grey line of the dialog.
PlainLabel *lineaGris(const QString &text, const QString &objectName) {
    auto *label = new PlainLabel(text);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setProperty("role", QStringLiteral("muted"));
    return label;
}

} // namespace

CerrarCajaDialog::CerrarCajaDialog(QWidget *parent, const std::optional<CajaResumenModel> &resumen)
    : FormDialog({.titulo = QStringLiteral("Cerrar caja"), .confirmar = QStringLiteral("Cerrar caja"),
                  .nombreConfirmar = QStringLiteral("cerrar"), .espaciado = 12},
                 parent) {
    setObjectName(QStringLiteral("cerrarCajaDialog"));
    agregar(lineaGris(resumen ? QStringLiteral("Efectivo esperado: ") + dinero::texto(resumen->totalEfectivo)
                              : QStringLiteral("Sin conexión: el total esperado se calcula al sincronizar."),
                      QStringLiteral("esperado")));
    // A total of 0 adds no line, so the child "cuentaCorriente" exists only for a summary with
    // such sales.
    if (resumen && resumen->totalCuentaCorriente > 0)
        agregar(lineaGris(QStringLiteral("A cuenta corriente: ") + dinero::texto(resumen->totalCuentaCorriente) +
                              QStringLiteral(" (no está en el cajón)"),
                          QStringLiteral("cuentaCorriente")));

    monto_ = new CampoMonto(QStringLiteral("Monto final contado"));
    monto_->setObjectName(QStringLiteral("montoFinal"));
    connect(monto_, &AppTextField::submitted, this, [this] { confirmar(); });
    agregarEspacio(4);
    agregar(monto_);
    enfocarAlAbrir(monto_);
}

CerrarCajaDialog *CerrarCajaDialog::abrir(QWidget *parent, std::optional<CajaResumenModel> resumen,
                                          Respuesta respuesta) {
    auto *dialog = new CerrarCajaDialog(parent, resumen);
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        // The answer is read from the dialog itself, which must therefore still exist when this
        // callback runs.
        if (respuesta) respuesta(aceptado ? dialog->resultado_ : std::nullopt);
    });
    return dialog;
}

void CerrarCajaDialog::confirmar() {
    // The optional is tested, not the amount: a count of 0 cents goes through as 0, while an
    // amount that does not validate leaves the dialog open.
    const std::optional<qint64> centavos = monto_->validar();
    if (!centavos) return;
    resultado_ = *centavos;
    accept();
}
