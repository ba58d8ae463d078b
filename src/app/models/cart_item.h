#pragma once

#include "models/articulo_model.h"

// One line of the sale being rung up: the article as it was when the line was created and how
// many units of it.
struct CartItem {
    ArticuloModel articulo;
    qint64 cantidad = 1;

    // Price in force × quantity, in pesos; for display only.
    bool operator==(const CartItem &) const = default;

    double subtotalPesos() const { return double(articulo.precioVigente) * cantidad / 100.0; }
};
