#pragma once

// Articles: the price in force and the stock, which only moves with a recorded movement.

#include "core/rutas.h"
#include "core/tiempo.h"

#include <optional>

namespace standin {
class Almacen;
}

namespace standin::articulos {

inline const std::string kTipo = "articulo";
inline const std::string kTipoMovimiento = "movimiento_stock";

bool promocionVigente(const Json &articulo, tiempo::Instante cuando);
int64_t precioVigente(const Json &articulo, tiempo::Instante cuando);
// The article as the service answers it, with "precio_vigente" and "promocion_vigente" now.
Json publico(const Json &articulo);

// Adds `cantidad` (negative takes out) to the stock and records the movement with `motivo`.
void moverStock(Almacen &almacen, const std::string &articuloId, int64_t cantidad, const std::string &motivo,
                const std::optional<std::string> &nota, const Json &usuario, tiempo::Instante cuando);

} // namespace standin::articulos
