#pragma once

// The answer of a barcode lookup: an article of the business ("comercio") or an outside
// suggestion.

#include "models/articulo_model.h"

struct ProductoLookupResult {
    QString origen;
    std::optional<ArticuloModel> articulo; // only with "comercio"
    std::optional<QString> descripcion;    // the suggestion's, only without "comercio"
    std::optional<QString> marca;
    std::optional<QString> imagenUrl;

    // Strict: "origen" is required; "comercio" needs an "articulo" object, any other origin a
    // "sugerencia" object. Fails with json_read::TypeError.
    static ProductoLookupResult fromJson(const Json &json);

    bool esArticuloPropio() const { return origen == QLatin1String("comercio") && articulo.has_value(); }

    bool operator==(const ProductoLookupResult &) const = default;
};
