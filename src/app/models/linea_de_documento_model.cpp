/*
 * Reads one document line, taking the description from the nested article and the subtotal as
 * sent, without recomputing it.
 */
#include "models/linea_de_documento_model.h"

#include "core/json/json_read.h"

LineaDeDocumentoModel LineaDeDocumentoModel::fromJson(const Json &json) {
    using namespace json_read;
    // Called only for its check; the result is not needed.
    object(json);
    LineaDeDocumentoModel item;
    item.articuloDescripcion = text(member(json, "articulo"), "descripcion");
    item.cantidad = integer(json, "cantidad");
    item.precioUnitario = integer(json, "precio_unitario");
    item.subtotal = integer(json, "subtotal");
    return item;
}
