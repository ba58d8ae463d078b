/*
 * Reads a credit note and its lines. Values that the models do not store are still read, because
 * the read is what rejects a wrong type.
 */
#include "models/nota_credito_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

NotaCreditoItemModel NotaCreditoItemModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    NotaCreditoItemModel item;
    item.ventaItemId = text(json, "venta_item_id");
    item.descripcion = text(member(json, "articulo"), "descripcion");
    item.cantidad = integer(json, "cantidad");
    item.precioUnitario = integer(json, "precio_unitario");
    integer(json, "subtotal");
    return item;
}

NotaCreditoModel NotaCreditoModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    NotaCreditoModel nota;
    nota.id = text(json, "id");
    nota.numero = integer(json, "numero");
    nota.total = integer(json, "total");
    nota.motivo = text(json, "motivo");
    nota.createdAt = json_dates::optLocalDateTime(json, "created_at");
    // Either level may be missing: no "venta", or one without "numero", leaves the sale number
    // unset.
    if (const Json *venta = optMember(json, "venta")) nota.ventaNumero = optInteger(*venta, "numero");
    // An absent list leaves items unset, while an empty one gives a vector with no elements.
    if (const Json *items = optArray(json, "items")) nota.items = objects(*items, NotaCreditoItemModel::fromJson);
    optInteger(json, "subtotal");
    optTextIn(json, "cliente", "nombre");
    optTextIn(json, "vendedor", "name");
    return nota;
}
