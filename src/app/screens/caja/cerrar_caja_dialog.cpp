#include "screens/caja/cerrar_caja_dialog.h"

#include "core/formato/dinero.h"
#include "core/widgets/app_text_field.h"
#include "screens/caja/caja_campos.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CerrarCajaDialog::CerrarCajaDialog(QWidget *parent, const std::optional<CajaResumenModel> &resumen,
                                   Respuesta respuesta)
    : QDialog(parent), respuesta_(std::move(respuesta)) {
    setObjectName(QStringLiteral("cerrarCajaDialog"));
    setWindowTitle(QStringLiteral("Cerrar caja"));
    setMinimumWidth(380);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 16);
    v->setSpacing(12);
    v->addWidget(caja_campos::tituloDialogo(QStringLiteral("Cerrar caja")));
    v->addWidget(caja_campos::lineaGris(
        resumen ? QStringLiteral("Efectivo esperado: ") + dinero::texto(resumen->totalEfectivo)
                : QStringLiteral("Sin conexión: el total esperado se calcula al sincronizar."),
        QStringLiteral("esperado")));
    if (resumen && resumen->totalCuentaCorriente > 0)
        v->addWidget(caja_campos::lineaGris(QStringLiteral("A cuenta corriente: ") +
                                                dinero::texto(resumen->totalCuentaCorriente) +
                                                QStringLiteral(" (no está en el cajón)"),
                                            QStringLiteral("cuentaCorriente")));

    monto_ = caja_campos::campoMonto(QStringLiteral("Monto final contado"), QStringLiteral("montoFinal"));
    connect(monto_, &AppTextField::submitted, this, [this] { confirmar(); });
    v->addSpacing(4);
    v->addWidget(monto_);

    auto *cancelar = caja_campos::botonDialogo(QStringLiteral("Cancelar"), QStringLiteral("cancelar"));
    auto *cerrar = caja_campos::botonDialogo(QStringLiteral("Cerrar caja"), QStringLiteral("cerrar"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cerrar, &QPushButton::clicked, this, [this] { confirmar(); });
    v->addLayout(caja_campos::filaBotones(cancelar, cerrar));

    caja_campos::alTerminar(this, windowTitle(), [this](bool accepted) {
        if (respuesta_) respuesta_(accepted ? resultado_ : std::nullopt);
    });
}

CerrarCajaDialog *CerrarCajaDialog::abrir(QWidget *parent, std::optional<CajaResumenModel> resumen,
                                          Respuesta respuesta) {
    auto *dialog = new CerrarCajaDialog(parent, resumen, std::move(respuesta));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    dialog->monto_->setFocus(Qt::OtherFocusReason);
    return dialog;
}

void CerrarCajaDialog::confirmar() {
    const std::optional<qint64> centavos = caja_campos::leerMonto(monto_->text());
    if (!centavos) return;
    resultado_ = *centavos;
    accept();
}
