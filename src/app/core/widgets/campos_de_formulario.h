#pragma once

// Pieces every form page builds the same way:
//   nombre_ = campos_de_formulario::texto(QStringLiteral("Nombre"), QStringLiteral("nombre"), proveedor.nombre);
//   guardar_ = campos_de_formulario::botonGuardar(columna, [this] { guardar(); });

#include "core/widgets/app_text_field.h"

#include <functional>
#include <optional>

class PrimaryButton;
class QVBoxLayout;

namespace campos_de_formulario {

// A field labelled `etiqueta`, named `nombre`, holding `valor` (empty when none); Enter moves on
// to the next field.
AppTextField *texto(const QString &etiqueta, const QString &nombre, const std::optional<QString> &valor,
                    AppTextField::Keyboard teclado = AppTextField::Keyboard::Text);

// The "Guardar" button ("guardar") at the end of `columna`, after a small space.
PrimaryButton *botonGuardar(QVBoxLayout *columna, std::function<void()> accion);

} // namespace campos_de_formulario
