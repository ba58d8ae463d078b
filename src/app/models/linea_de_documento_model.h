#pragma once

// One stored line of a commercial document (a purchase, a delivery note): the article's
// description, the units, the unit price and the line's amount, as the service computed them.
// Money in integer cents.

#include "core/json/json.h"

#include <QString>

struct LineaDeDocumentoModel {
    QString articuloDescripcion;
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;
    qint64 subtotal = 0;

    // Strict: "articulo"."descripcion", "cantidad", "precio_unitario", "subtotal" required.
    static LineaDeDocumentoModel fromJson(const Json &json);

    bool operator==(const LineaDeDocumentoModel &) const = default;
};
