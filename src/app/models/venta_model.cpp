/*
 * Reads a sale from the service's JSON, with its lines, Point charge and invoice when present. Two
 * values are read only to be checked and then dropped, so a bad "tipo_comprobante" or "anulada_at"
 * still fails the sale.
 */
#include "models/venta_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

VentaModel VentaModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    VentaModel v;
    v.id = text(json, "id");
    v.numero = integer(json, "numero");
    v.total = integer(json, "total");
    v.formaPago = text(json, "forma_pago");
    text(json, "tipo_comprobante");
    // A sale without a state counts as completed, so estaAnulada() is false for it.
    v.estado = optText(json, "estado").value_or(QStringLiteral("completada"));
    v.createdAt = json_dates::optLocalDateTime(json, "created_at");
    json_dates::optDateTime(json, "anulada_at");
    v.subtotal = optInteger(json, "subtotal");
    v.descuento = optInteger(json, "descuento");
    v.vendedorNombre = optTextIn(json, "vendedor", "name");
    v.clienteNombre = optTextIn(json, "cliente", "nombre");
    v.motivoAnulacion = optText(json, "motivo_anulacion");
    // A missing "items" leaves none, while an empty array gives an empty list.
    if (const Json *items = optArray(json, "items")) v.items = objects(*items, VentaItemModel::fromJson);
    if (const Json *cobro = optMember(json, "point_cobro")) {
        const auto estado = cobro->find("estado");
        // A state that is missing or not a text counts as not charged instead of failing.
        v.cobradaConMercadoPago = estado != cobro->end() && *estado == "aprobado";
    }
    const auto comprobante = json.find("comprobante_arca");
    if (comprobante != json.end() && comprobante->is_object())
        v.comprobanteArca = ComprobanteArcaModel::fromJson(*comprobante);
    v.pendienteSync = false;
    return v;
}
