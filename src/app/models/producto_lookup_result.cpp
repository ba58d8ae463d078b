/*
 * Turns a barcode answer into a result by reading "origen" first and letting its value decide
 * which nested object must be present.
 */
#include "models/producto_lookup_result.h"

#include "core/json/json_read.h"

ProductoLookupResult ProductoLookupResult::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    ProductoLookupResult r;
    r.origen = text(json, "origen");
    if (r.origen == QLatin1String("comercio")) {
        r.articulo = ArticuloModel::fromJson(member(json, "articulo"));
    } else {
        // No list of origins is checked here: whatever is not "comercio" lands in this branch, and
        // articulo stays none.
        const Json &sugerencia = member(json, "sugerencia");
        r.descripcion = optText(sugerencia, "descripcion");
        r.marca = optText(sugerencia, "marca");
        r.imagenUrl = optText(sugerencia, "imagen_url");
    }
    return r;
}
