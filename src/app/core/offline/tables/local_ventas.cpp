/*
 * Builds partial rows for sales and for their lines, each from its own Insert, and converts them
 * to column values through the matching table definition.
 */
#include "core/offline/tables/local_ventas.h"

LocalVentasCompanion LocalVentasCompanion::insert(const Insert &v) {
    // The amounts are copied one by one; total is not worked out from subtotal and descuento.
    return {.id = v.id,
            .numero = v.numero,
            .clienteId = v.clienteId,
            .formaPago = v.formaPago,
            .tipoComprobante = v.tipoComprobante,
            .subtotal = v.subtotal,
            .descuento = v.descuento,
            .total = v.total,
            .deviceId = v.deviceId,
            .ocurridaEn = v.ocurridaEn,
            .pendienteSync = v.pendienteSync};
}

db::ColumnValues LocalVentasCompanion::toColumns() const { return LocalVentasTable::definition().toColumns(*this); }

LocalVentaItemsCompanion LocalVentaItemsCompanion::insert(const Insert &v) {
    // Each line is built alone and must already carry its sale's id in ventaId.
    return {.id = v.id,
            .ventaId = v.ventaId,
            .articuloId = v.articuloId,
            .cantidad = v.cantidad,
            .precioUnitario = v.precioUnitario,
            .subtotal = v.subtotal};
}

db::ColumnValues LocalVentaItemsCompanion::toColumns() const {
    return LocalVentaItemsTable::definition().toColumns(*this);
}
