#pragma once

// The register's writes of unknown outcome belong to the register they were made in. A kept
// movement carries that register's id (its registroId): it may be sent again only into that
// register while it is still this computer's open one, never into a later one. One kept without
// a register (kept before they carried one) is of an unknown register and is never sent. A kept
// opening is settled by the register itself: once this computer's register shows as opened by
// it or after it, there is nothing left to send.
//
//   const auto lugar = caja_inciertas::lugarDe(movimiento, cajaMostrada);
//   caja_inciertas::olvidarAperturasResueltas(*guarda, cajaLeida);

#include "core/async/tasks.h"
#include "core/offline/escritura_incierta.h"
#include "models/caja_model.h"

#include <optional>

class GuardaDeEscrituras;
namespace state {
class Consumer;
}

namespace caja_inciertas {

enum class Lugar {
    suCaja,          // its register is the one open now
    otraCaja,        // its register is not open any more
    cajaDesconocida, // kept without its register
};

// Where a kept movement stands against this computer's register as shown now (none: closed).
Lugar lugarDe(const EscrituraIncierta &movimiento, const std::optional<CajaModel> &actual);

// Whether `actual` settles the kept `apertura`: it is the register that opening made (same id),
// or one opened at or after the time the opening was kept.
bool aperturaResuelta(const EscrituraIncierta &apertura, const CajaModel &actual);
// Forgets every kept opening that `actual` settles.
void olvidarAperturasResueltas(GuardaDeEscrituras &guarda, const std::optional<CajaModel> &actual);

// The oldest kept movement, of whichever register.
std::optional<EscrituraIncierta> movimientoPendiente(const GuardaDeEscrituras &guarda);

// The register `id` as this computer last saw it; none when it never did.
async::Task<std::optional<CajaModel>> cajaVista(state::Consumer &consumer, QString id);

// How a person recognises a register: "la caja abierta el 07/03/2026 05:00 en Mostrador 1";
// "otra caja" when it is not known.
QString nombreDeLaCaja(const std::optional<CajaModel> &caja);

} // namespace caja_inciertas
