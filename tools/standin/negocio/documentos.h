#pragma once

// Pieces shared by the documents made of article lines (purchases, delivery notes).

#include "core/rutas.h"

#include <string>

namespace standin::documentos {

// One line as the service answers it: "articulo_id", "articulo" ({"id", "descripcion"} of
// `articulo`), "cantidad", "precio_unitario" and "subtotal" (quantity times price).
Json linea(const std::string &articuloId, const Json &articulo, int64_t cantidad, int64_t precio);

} // namespace standin::documentos
