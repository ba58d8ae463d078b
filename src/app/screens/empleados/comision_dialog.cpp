/*
 * Asks for a commission percentage and returns it as typed text. The dialog does not validate the
 * number; whoever receives the answer has to parse it.
 */
#include "screens/empleados/comision_dialog.h"

#include "core/widgets/app_text_field.h"

ComisionDialog::ComisionDialog(QWidget *parent, std::optional<qint64> actual)
    : FormDialog({.titulo = QStringLiteral("Comisión sobre sus ventas"), .confirmar = QStringLiteral("Guardar"),
                  .nombreConfirmar = QStringLiteral("guardar"), .anchoMinimo = 360},
                 parent) {
    setObjectName(QStringLiteral("comisionDialog"));
    campo_ = new AppTextField({.label = QStringLiteral("Porcentaje (%)"),
                               .keyboard = AppTextField::Keyboard::Number,
                               .hint = QStringLiteral("Vacío = sin comisión")});
    campo_->setObjectName(QStringLiteral("porcentaje"));
    // With no current percentage the field stays blank, so the hint can show; a current 0 is
    // written as "0".
    if (actual) campo_->setText(QString::number(*actual));
    agregar(campo_);
    enfocarAlAbrir(campo_);
}

ComisionDialog *ComisionDialog::abrir(QWidget *parent, std::optional<qint64> actual, Respuesta respuesta) {
    auto *dialog = new ComisionDialog(parent, actual);
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        // Saving a blank field gives an empty string, which is a different answer from none: the
        // first is a saved "sin comisión", the second a cancelled dialog.
        respuesta(aceptado ? std::optional<QString>(dialog->campo_->text().trimmed()) : std::nullopt);
    });
    return dialog;
}
