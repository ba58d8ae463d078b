/*
 * Prepares an offline sale in two steps. pedido builds the request body; registrar wraps the sale,
 * that body and the moment in a function to be run later inside a database transaction. There the
 * cart is priced, the sale and its lines are inserted and the operation is queued, with the sale's
 * id joining them.
 */
#include "services/venta_offline.h"

#include "core/offline/escritura_offline.h"
#include "core/offline/offline_queue.h"
#include "core/offline/tables/local_clientes.h"
#include "core/offline/tables/local_ventas.h"
#include "models/total_con_descuento.h"

namespace venta_offline {

namespace {

qint64 porcentajeDelCliente(db::Transaction &tx, const std::optional<QString> &clienteId) {
    if (!clienteId) return 0;
    const auto &t = LocalClientesTable::definition();
    const std::optional<LocalCliente> cliente = tx.select(t).where(t.id.equals(*clienteId)).getFirstOrNull();
    return cliente ? cliente->porcentajeDescuento : 0;
}

} // namespace

OrderedJson pedido(const NuevaVenta &venta, const QString &deviceId) {
    OrderedJson body;
    body["id"] = venta.id.value_or(QString());
    body["tipo_comprobante"] = venta.facturar ? "F" : "X";
    body["forma_pago"] = venta.formaPago;
    body["device_id"] = deviceId;
    // An absent customer or charge leaves its key out instead of sending null.
    if (venta.clienteId) body["cliente_id"] = *venta.clienteId;
    if (venta.mpOrderId) body["mp_order_id"] = *venta.mpOrderId;
    OrderedJson items = OrderedJson::array();
    for (const CartItem &item : venta.items)
        items.push_back(OrderedJson{{"articulo_id", item.articulo.id}, {"cantidad", item.cantidad}});
    body["items"] = std::move(items);
    return body;
}

std::function<VentaModel(db::Transaction &)> registrar(NuevaVenta venta, QString deviceId, OrderedJson pedido,
                                                       QDateTime momento) {
    // Everything is captured by value because the function runs after registrar has returned, when
    // its parameters are gone.
    return [venta = std::move(venta), deviceId = std::move(deviceId), pedido = std::move(pedido),
            momento](db::Transaction &tx) {
        const QString id = venta.id.value_or(QString());
        qint64 subtotal = 0;
        // Two units at 1500 and one at 1000 give 2 * 1500 + 1 * 1000 = 4000; an empty cart gives
        // 0.
        for (const CartItem &item : venta.items) subtotal += item.articulo.precioVigente * item.cantidad;
        const qint64 total =
            total_con_descuento::aplicar(subtotal, porcentajeDelCliente(tx, venta.clienteId));
        // Taken as a difference and not from the percent again, so subtotal - descuento equals
        // total however aplicar rounds. With a subtotal of 4000 and a total of 3600 it is 400.
        const qint64 descuento = subtotal - total;

        tx.into(LocalVentasTable::definition())
            .insert(LocalVentasCompanion::insert({.id = id,
                                                  .clienteId = venta.clienteId,
                                                  .formaPago = venta.formaPago,
                                                  .tipoComprobante = QStringLiteral("X"),
                                                  .subtotal = subtotal,
                                                  .descuento = descuento,
                                                  .total = total,
                                                  .deviceId = std::optional<QString>(deviceId),
                                                  .ocurridaEn = momento,
                                                  .pendienteSync = true}));
        // Each line gets an id of its own and points to the sale through ventaId. It stores the
        // same cart price that entered the subtotal above, so the line subtotals add up to the
        // sale's.
        for (const CartItem &item : venta.items)
            tx.into(LocalVentaItemsTable::definition())
                .insert(LocalVentaItemsCompanion::insert({.id = escritura_offline::nuevoId(),
                                                          .ventaId = id,
                                                          .articuloId = item.articulo.id,
                                                          .cantidad = item.cantidad,
                                                          .precioUnitario = item.articulo.precioVigente,
                                                          .subtotal = item.cantidad * item.articulo.precioVigente}));
        // The captured body is const inside the lambda, so the time is added to a copy.
        OrderedJson payload = pedido;
        payload["ocurrida_en"] = escritura_offline::momentoUtc(momento);
        offline_queue::encolarOperacion(tx, {.entidadLocalId = id,
                                             .ocurridaEn = momento,
                                             .payload = std::move(payload),
                                             .tipoOperacion = QStringLiteral("crear_venta")});

        // Built from the values just written, without reading the row back. createdAt is in local
        // time, while the payload carries UTC.
        VentaModel guardada;
        guardada.id = id;
        guardada.total = total;
        guardada.formaPago = venta.formaPago;
        guardada.createdAt = momento.toLocalTime();
        guardada.subtotal = subtotal;
        guardada.descuento = descuento;
        guardada.pendienteSync = true;
        return guardada;
    };
}

} // namespace venta_offline
