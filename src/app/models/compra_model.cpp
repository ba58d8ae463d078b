/*
 * Reads a purchase, with its supplier and user names lifted out of nested objects and its lines
 * read by the shared document-line reader.
 */
#include "models/compra_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

CompraModel CompraModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    CompraModel compra;
    compra.id = text(json, "id");
    compra.total = integer(json, "total");
    compra.formaPago = text(json, "forma_pago");
    // Assigned only when a text is present, so the member's initial "completada" survives a null
    // or missing key.
    if (auto estado = optText(json, "estado")) compra.estado = *estado;
    compra.createdAt = json_dates::optLocalDateTime(json, "created_at");
    compra.numeroFactura = optText(json, "numero_factura");
    compra.proveedorNombre = optTextIn(json, "proveedor", "nombre");
    compra.usuarioNombre = optTextIn(json, "usuario", "name");
    compra.motivoAnulacion = optText(json, "motivo_anulacion");
    // A missing list leaves items none, which stays distinct from a purchase sent with an empty
    // list.
    if (const Json *items = optArray(json, "items")) compra.items = objects(*items, CompraItemModel::fromJson);
    // These last three are read for their type check alone.
    optBoolean(json, "actualiza_costo");
    optInteger(json, "subtotal");
    json_dates::optDateTime(json, "anulada_at");
    return compra;
}
