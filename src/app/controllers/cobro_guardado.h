#pragma once

// The sale whose card charge holds money (approved, or an intent of unknown outcome), kept in a
// small file beside the business's local database until a sale records it: quitting or a crash
// before the sale is recorded loses neither the charge nor its lines, and the next run offers
// to finish it instead of charging the card again.
//
//   cobro_guardado::escribir(archivo, enCurso, cart);      // removes the file when nothing is held
//   if (auto g = cobro_guardado::leer(archivo)) ...       // g->venta, g->items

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
};

// The signed-in business's directory (the one of its local database), or none without a session
// or a data directory.
std::optional<QString> directorioDeLaSesion(state::Ref &ref);
// The file of the point of sale's held charge in the signed-in business's directory.
std::optional<QString> archivoDeLaSesion(state::Ref &ref);

// Writes the held charge with its lines (replacing the file whole), or removes the file when the
// sale holds no money on a card. Never throws: a failure is only logged.
void escribir(const QString &archivo, const VentaEnCurso &venta, const std::vector<CartItem> &items);

// What the file holds; none when there is no file or it cannot be read.
std::optional<Guardado> leer(const QString &archivo);

} // namespace cobro_guardado
