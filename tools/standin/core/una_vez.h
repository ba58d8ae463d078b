#pragma once

// Writes that carry a client id ("id" in the body): the first request under an id is carried
// out and its answer kept; the same id again gets that answer back and changes nothing (a
// retry after a lost answer). An id already used by another route is refused.
//   rutas.post("/compras", usuarios::conPermiso("ingresar_compras", unaVezPorId(crear)));

#include "core/rutas.h"

namespace standin {

Manejador unaVezPorId(Manejador manejador);

} // namespace standin
