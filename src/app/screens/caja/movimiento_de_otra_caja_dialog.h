#pragma once

// A kept movement of unknown outcome that may not be sent into the register open now (its own
// register is closed, or which one it was is not known): the dialog says so, naming that
// register, and offers only to discard it, after a second question that says it will not be
// sent. Children by object name: "movimientoDeOtraCajaDialog" (the dialog), "pregunta",
// "cancelar", "descartar"; then "confirmarDescarte" on the second question.

#include "controllers/caja_inciertas.h"

#include <functional>
#include <optional>

class QWidget;

namespace movimiento_de_otra_caja_dialog {

// The body of the dialog for `movimiento` kept from `caja` (as last seen, none when unknown).
QString texto(const EscrituraIncierta &movimiento, caja_inciertas::Lugar lugar, const std::optional<CajaModel> &caja);

// Opens the dialog over `parent`; `descartar` runs once the user confirmed the discard.
void ofrecerDescartar(QWidget *parent, const EscrituraIncierta &movimiento, caja_inciertas::Lugar lugar,
                      const std::optional<CajaModel> &caja, std::function<void()> descartar);

} // namespace movimiento_de_otra_caja_dialog
