/*
 * Builds the one-field reason dialog and passes its result on as an optional text. Enter in the
 * field takes the same path as the confirm button, and FormDialog reports whether the dialog was
 * accepted.
 */
#include "screens/ventas/anular_venta_dialog.h"

#include "core/widgets/app_text_field.h"

AnularVentaDialog::AnularVentaDialog(QWidget *parent, const QString &titulo)
    : FormDialog({.titulo = titulo, .confirmar = QStringLiteral("Anular"),
                  .nombreConfirmar = QStringLiteral("anular"), .anchoMinimo = 380},
                 parent) {
    setObjectName(QStringLiteral("anularVentaDialog"));
    campo_ = new AppTextField({.label = QStringLiteral("Motivo")});
    campo_->setObjectName(QStringLiteral("motivo"));
    connect(campo_, &AppTextField::submitted, this, [this] { confirmar(); });
    agregar(campo_);
    enfocarAlAbrir(campo_);
}

AnularVentaDialog *AnularVentaDialog::abrir(QWidget *parent, Respuesta respuesta, const QString &titulo) {
    auto *dialog = new AnularVentaDialog(parent, titulo);
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        // Accepting with only blanks gives an empty text, not nullopt, so the caller has to check
        // for both.
        respuesta(aceptado ? std::optional<QString>(dialog->campo_->text().trimmed()) : std::nullopt);
    });
    return dialog;
}
