#pragma once

// Pieces shared by the documents made of article lines (purchases, delivery notes).

#include "core/rutas.h"

#include <string>

namespace standin {
class Validacion;
}

namespace standin::documentos {

// What every asked line names: its article and a quantity from 1 to 1 000 000.
struct LineaPedida {
    std::string articuloId;
    int64_t cantidad = 0;
};

// Reads "articulo_id" and "cantidad" with `linea`; the caller reads the rest and ends it.
LineaPedida lineaPedida(Validacion &linea);

// One line as the service answers it: "articulo_id", "articulo" ({"id", "descripcion"} of
// `articulo`), "cantidad", "precio_unitario" and "subtotal" (quantity times price).
Json linea(const std::string &articuloId, const Json &articulo, int64_t cantidad, int64_t precio);

} // namespace standin::documentos
