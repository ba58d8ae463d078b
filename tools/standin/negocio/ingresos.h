#pragma once

// Check-ins at the door: what the kiosk decides for a DNI, and the records it leaves.

#include "core/rutas.h"

#include <optional>

namespace standin {
class Almacen;
}

namespace standin::ingresos {

inline const std::string kTipo = "ingreso";
inline const std::string kTipoTablet = "tablet";
inline const std::string kTipoConfiguracion = "gimnasio_configuracion";

// The business's check-in rules, with their defaults.
Json configuracion(const Almacen &almacen);
// Decides whether the member of `dni` may enter, records the check-in and answers as the
// kiosk reads it. A check-in already recorded under `id` is answered as it was, unchanged.
Json verificar(Almacen &almacen, const std::string &dni, const std::optional<std::string> &id = std::nullopt);
// A check-in record as the service answers it.
Json publico(const Almacen &almacen, const Json &ingreso);
// The kiosk of a token; none when the token is not (or no longer) valid.
std::optional<Json> tabletDelToken(const Almacen &almacen, const std::string &token);

} // namespace standin::ingresos
