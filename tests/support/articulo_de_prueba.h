#pragma once

// An article of a test's cart: its id as its description, sold at `precio` cents.
//   cart->agregar(test::articulo("a1", 1000));

#include "models/articulo_model.h"

namespace test {

inline ArticuloModel articulo(const char *id, qint64 precio) {
    ArticuloModel a;
    a.id = QString::fromLatin1(id);
    a.descripcion = a.id;
    a.precioVenta = precio;
    a.precioVigente = precio;
    return a;
}

} // namespace test
