/*
 * Reads one line of a sale, taking the description and the VAT rate from the nested article and
 * the amounts from the line itself.
 */
#include "models/venta_item_model.h"

#include "core/json/json_read.h"
#include "models/alicuota_iva.h"

VentaItemModel VentaItemModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    VentaItemModel item;
    item.id = text(json, "id");
    const Json &articulo = member(json, "articulo");
    item.descripcion = text(articulo, "descripcion");
    item.cantidad = integer(json, "cantidad");
    item.precioUnitario = integer(json, "precio_unitario");
    item.subtotal = integer(json, "subtotal");
    const auto iva = articulo.find("alicuota_iva");
    // A missing key is passed as a null pointer, leaving the choice of rate to alicuota_iva::leer.
    item.alicuotaIva = alicuota_iva::leer(iva == articulo.end() ? nullptr : &*iva);
    return item;
}
