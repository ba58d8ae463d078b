#pragma once

#include "models/ausente_model.h"
#include "models/vencimiento_model.h"

#include <functional>

class ListTile;

namespace vencimientos_screen {

using Escribir = std::function<void(const QString &url)>;

// An expiring or expired membership: the red or amber circle, the name, the plan with when it
// expires, the notice already sent, and the WhatsApp button (or the grey "no phone" icon).
ListTile *filaDeVencimiento(const VencimientoModel &v, Escribir escribir, std::function<void()> alTocar);
// An absent member: the running circle, the name, the plan with the last visit, and the same
// WhatsApp button.
ListTile *filaDeAusente(const AusenteModel &a, Escribir escribir, std::function<void()> alTocar);

} // namespace vencimientos_screen
