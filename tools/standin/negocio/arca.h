#pragma once

// Electronic invoicing: the business's configuration and the vouchers "authorised" for its
// sales. No tax agency stands behind the stand-in: a voucher is authorised at once with a
// made-up CAE, as in ARCA's test environment.

#include "core/rutas.h"

#include <optional>

namespace standin {
class Almacen;
}

namespace standin::arca {

std::optional<Json> configuracion(const Almacen &almacen);
void guardarConfiguracion(Almacen &almacen, const Json &configuracion);
bool activo(const Almacen &almacen);
// Authorises the sale's voucher and keeps it on the sale ("comprobante_arca"); answers it.
Json facturar(Almacen &almacen, Json &venta, const std::string &baseUrl);

} // namespace standin::arca
