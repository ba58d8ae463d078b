#pragma once

// Electronic invoicing as the stand-in plays it: the business's configuration, and vouchers
// "authorised" at once in ARCA's test environment with a made-up CAE.

#include "core/rutas.h"

#include <optional>

namespace standin {
class Almacen;
}

namespace standin::arca {

std::optional<Json> configuracion(const Almacen &almacen);
void guardarConfiguracion(Almacen &almacen, const Json &configuracion);
// Configured and switched on.
bool activo(const Almacen &almacen);
// The voucher of a sale ("comprobante_arca"): its authorised one, or a new one authorised now.
// Fails with a 422 refusal while invoicing is not active.
Json facturar(Almacen &almacen, Json &venta);
// The last number authorised for a voucher type (0 before the first).
int64_t ultimoNumero(const Almacen &almacen, int64_t puntoVenta, int64_t tipo);

} // namespace standin::arca
