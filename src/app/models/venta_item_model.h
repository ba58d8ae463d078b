#pragma once

// One line of a sale. Money in integer cents.

#include "core/json/json.h"

#include <QString>

struct VentaItemModel {
    QString id;
    QString descripcion; // the article's
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;
    qint64 subtotal = 0;
    double alicuotaIva = 21.0; // the article's, percent

    // Strict: the line must carry its "articulo" object. Fails with json_read::TypeError.
    static VentaItemModel fromJson(const Json &json);

    bool operator==(const VentaItemModel &) const = default;
};
