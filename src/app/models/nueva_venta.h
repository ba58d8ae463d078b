#pragma once

// What the point of sale hands over to record a charged cart as a sale.

#include "models/cart_item.h"

#include <QString>

#include <optional>
#include <vector>

struct NuevaVenta {
    std::optional<QString> clienteId;
    bool facturar = false;       // "F" when true, else "X"
    QString formaPago;           // a payment-method code
    std::optional<QString> id;   // the sale id made by the point of sale; a new one when none
    std::vector<CartItem> items; // in cart order
    std::optional<QString> mpOrderId; // the Point payment intent that paid the sale

    bool operator==(const NuevaVenta &) const = default;
};
