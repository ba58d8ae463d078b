#pragma once

// Sales: priced by the service from its own articles, numbered, moving stock, the register of
// the device and the customer's current account; created once per client "id".

#include "core/rutas.h"
#include "core/tiempo.h"

#include <optional>

namespace standin {
class Almacen;
}

namespace standin::ventas {

inline const std::string kTipo = "venta";

// Checks and records the sale request ("id", "tipo_comprobante", "forma_pago", "device_id",
// "cliente_id", "mp_order_id", "items", "ocurrida_en"); a known "id" answers the sale already
// recorded. Throws a 422 refusal for a bad request.
Json registrar(Almacen &almacen, const Json &pedido, const Json &usuario);
// A sale whose lines are already priced: {"articulo_id", "descripcion", "cantidad",
// "precio_unitario", ...}; "articulo_id" null for a line without article. Applies the customer's
// discount (or the sale's own), numbers it, moves the stock of article lines (when `mueveStock`), the register of the device and the current account.
// A priced sale line of `articulo` (none for a line without article): "articulo_id", the given
// "descripcion", the article's "alicuota_iva", "rubro", "marca" and cost as "costo_unitario".
Json lineaDeArticulo(const Json &articuloId, const std::optional<Json> &articulo, const Json &descripcion,
                     const Json &cantidad, const Json &precioUnitario);
struct VentaNueva {
    std::string id;
    std::string tipoComprobante = "X", formaPago, deviceId;
    std::optional<Json> cliente;
    std::optional<std::string> mpOrderId;
    tiempo::Instante cuando;
    Json lineas = Json::array();
    bool mueveStock = true;
    // The delivery note the sale converts: its goods left the stock with the note.
    std::optional<std::string> remitoId;
    // The discount in cents, when the document that becomes a sale set its own (a quote);
    // otherwise the customer's percent applies.
    std::optional<int64_t> descuento;
};
Json asentar(Almacen &almacen, VentaNueva venta, const Json &usuario);
Json anular(Almacen &almacen, Json venta, const std::string &motivo, const Json &usuario);
// The sale as the service answers it.
Json publica(const Almacen &almacen, const Json &venta, bool conItems = true);
int64_t redondear(int64_t numerador, int64_t divisor); // half away from zero

} // namespace standin::ventas
