#pragma once

// The sale whose card charge holds money (approved, or an intent of unknown outcome), or which
// was handed to POST "/ventas" and whose outcome is not known yet, kept in a small file beside
// the business's local database until it is settled: quitting or a crash before the sale is
// recorded loses neither the charge nor the sale and its lines, and the next run offers to
// finish it (under the same id) instead of charging the card again or ringing it up anew.
//
//   cobro_guardado::escribir(archivo, enCurso, cart);      // removes the file when nothing is held
//   const auto r = cobro_guardado::recuperar(archivo);    // r.guardado->venta, ->items; r.danado

#include "controllers/venta_en_curso.h"
#include "models/cart_item.h"

#include <optional>
#include <vector>

namespace state {
class Ref;
}

namespace cobro_guardado {

struct Guardado {
    VentaEnCurso venta;
    std::vector<CartItem> items;

    bool operator==(const Guardado &) const = default;
};

// What a session finds in the file.
struct Recuperado {
    std::optional<Guardado> guardado;
    // The file could not be read whole or failed its checks: nothing of it was loaded.
    bool danado = false;
    // The name beside it the damaged file was moved to; none when it could not be moved.
    std::optional<QString> apartadoComo;

    bool operator==(const Recuperado &) const = default;
};

// The signed-in business's directory (the one of its local database), or none without a session
// or a data directory.
std::optional<QString> directorioDeLaSesion(state::Ref &ref);
// The file of the point of sale's held charge in the signed-in business's directory.
std::optional<QString> archivoDeLaSesion(state::Ref &ref);

// Writes the held charge or the sale sent with its lines (replacing the file whole): the lines
// sent when a sale is sent, else `carrito`. Removes the file when nothing is to be kept. Never
// throws: a failure is logged and answers false.
bool escribir(const QString &archivo, const VentaEnCurso &venta, const std::vector<CartItem> &carrito);

// What the file holds, checked as the cart checks its lines: quantities of at least 1, no
// negative price, a total above 0 that the cart can sum, a customer's discount from 0 to 100 %
// (that leaves a total above 0 for a card charge), a charged amount above 0. A file
// that cannot be read whole or fails a check is loaded not at all and moved to a name beside
// it (never deleted); so is a sale sent without its id or method. Nothing when there is no file
// or it holds neither a charge nor a sale sent. Files written before sales were kept read as
// before.
Recuperado recuperar(const QString &archivo);

} // namespace cobro_guardado
