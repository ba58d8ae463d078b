/*
 * Collects a payment and checks it against the balance owed before the dialog may close.
 * confirmar() either shows an error and keeps the dialog open, or stores resultado_ and accepts;
 * abrir() then passes that result to the caller.
 */
#include "screens/clientes/pago_cta_cte_dialog.h"

#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/plain_label.h"
#include "screens/ventas/forma_pago_selector.h"

#include <QLineEdit>

PagoCtaCteDialog::PagoCtaCteDialog(qint64 saldo, QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Registrar pago"),
                  .confirmar = QStringLiteral("Registrar"),
                  .nombreConfirmar = QStringLiteral("registrar"),
                  .anchoMinimo = 480}, // the four methods in one row
                 parent),
      saldo_(saldo), formaPago_(forma_pago_selector::efectivo) {
    setObjectName(QStringLiteral("pagoCtaCteDialog"));
    monto_ = new CampoMonto(QStringLiteral("Monto"));
    monto_->setObjectName(QStringLiteral("monto"));
    connect(monto_, &AppTextField::submitted, this, [this] { confirmar(); });

    using namespace forma_pago_selector;
    selector_ = new FormaPagoSelector(
        formaPago_,
        [this](const QString &codigo) {
            // formaPago_ is what confirmar() reads and the selector only displays the choice, so
            // both have to be updated together.
            formaPago_ = codigo;
            selector_->setSeleccionado(codigo);
        },
        {efectivo, tarjeta, transferencia, mercadoPago}, true);
    selector_->setObjectName(QStringLiteral("formaPago"));

    nota_ = new AppTextField({.label = QStringLiteral("Nota (opcional)")});
    nota_->setObjectName(QStringLiteral("nota"));
    connect(nota_, &AppTextField::submitted, this, [this] { confirmar(); });

    error_ = new PlainLabel;
    error_->setObjectName(QStringLiteral("error"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(palette::statusRed.name()));
    error_->hide();

    agregar(monto_);
    agregar(selector_);
    agregar(nota_);
    agregar(error_);
    enfocarAlAbrir(monto_->lineEdit());
}

// The dialog must still exist when the closing callback runs, since resultado_ is read from it
// there. An empty respuesta is allowed and simply skipped.
PagoCtaCteDialog *PagoCtaCteDialog::abrir(QWidget *parent, qint64 saldo, Respuesta respuesta) {
    auto *dialog = new PagoCtaCteDialog(saldo, parent);
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        if (respuesta) respuesta(aceptado ? dialog->resultado_ : std::nullopt);
    });
    return dialog;
}

// isHidden() tells whether the label itself was hidden; isVisible() would also be false while the
// dialog is not on screen.
QString PagoCtaCteDialog::error() const { return error_->isHidden() ? QString() : error_->text(); }

// The amount must be from 1 cent up to the whole balance: with 5000 owed, 5000 passes, while 5001
// and 0 are refused. With nothing owed no amount passes.
void PagoCtaCteDialog::confirmar() {
    const std::optional<qint64> centavos = monto_->centavos();
    QString error;
    if (!centavos || *centavos <= 0)
        error = QStringLiteral("Ingresá un monto válido.");
    else if (*centavos > saldo_)
        error = QStringLiteral("El monto no puede superar el saldo adeudado.");
    if (!error.isEmpty()) {
        error_->setText(error);
        error_->show();
        return;
    }
    const QString nota = nota_->text().trimmed();
    // The result is stored before accept(), because closing the dialog is what hands it to the
    // caller.
    resultado_ = PagoCtaCte{formaPago_, *centavos, nota.isEmpty() ? std::nullopt : std::optional<QString>(nota)};
    accept();
}
