/*
 * Builds a form's text fields and its save button with fixed object names and settings. The field
 * is returned without a parent for the caller to place, while the button goes straight into the
 * given column.
 */
#include "core/widgets/campos_de_formulario.h"

#include "core/widgets/primary_button.h"

#include <QVBoxLayout>

namespace campos_de_formulario {

AppTextField *texto(const QString &etiqueta, const QString &nombre, const std::optional<QString> &valor,
                    AppTextField::Keyboard teclado) {
    auto *campo = new AppTextField({.label = etiqueta, .keyboard = teclado, .inputAction = AppTextField::InputAction::Next});
    campo->setObjectName(nombre);
    // A missing value and an empty one look the same from here on: both leave the field blank.
    campo->setText(valor.value_or(QString()));
    return campo;
}

PrimaryButton *botonGuardar(QVBoxLayout *columna, std::function<void()> accion) {
    columna->addSpacing(8);
    auto *boton = new PrimaryButton(QStringLiteral("Guardar"), std::move(accion));
    boton->setObjectName(QStringLiteral("guardar"));
    columna->addWidget(boton);
    return boton;
}

} // namespace campos_de_formulario
