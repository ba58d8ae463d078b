#pragma once

// A sale recorded without a connection: its local_ventas row, its local_venta_items rows and
// its "crear_venta" operation, written in one transaction (all of them or nothing).

#include "core/json/json.h"
#include "models/nueva_venta.h"
#include "models/venta_model.h"

#include <QDateTime>

#include <functional>

namespace db {
class Transaction;
}

namespace venta_offline {

// The body of POST "/ventas", keys in the order the service expects: "id", "tipo_comprobante",
// "forma_pago", "device_id", "cliente_id" (with a customer), "mp_order_id" (with a Point
// charge), "items" ({"articulo_id", "cantidad"} per line, in cart order). `venta.id` must be
// set.
OrderedJson pedido(const NuevaVenta &venta, const QString &deviceId);

// The work of the offline sale on the database worker. The discount is the local customer's
// percent (0 without a customer or without its row); the local row always holds "X"; the
// queued payload is `pedido` with "ocurrida_en" (UTC) added. Answers the pending sale.
std::function<VentaModel(db::Transaction &)> registrar(NuevaVenta venta, QString deviceId, OrderedJson pedido,
                                                       QDateTime momento);

} // namespace venta_offline
