/*
 * Parses the sales statistics into plain records. The four periods share one parser, run once per
 * key, so a single bad period fails the whole set; the monthly and best-seller records are read on
 * their own.
 */
#include "models/ventas_estadisticas_model.h"

#include "core/json/json_read.h"

VentaResumenPeriodo VentaResumenPeriodo::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    VentaResumenPeriodo p;
    p.total = integer(json, "total");
    p.cantidad = integer(json, "cantidad");
    p.efectivo = integer(json, "efectivo");
    p.tarjeta = integer(json, "tarjeta");
    p.cuentaCorriente = integer(json, "cuenta_corriente");
    // From here on a missing key reads as 0, while the five above are required. A 0 therefore does
    // not tell whether the service sent the figure.
    p.transferencia = optInteger(json, "transferencia").value_or(0);
    p.mercadoPagoDirecto = optInteger(json, "mercado_pago_directo").value_or(0);
    p.mercadoPago = optInteger(json, "mercado_pago").value_or(0);
    p.mercadoPagoSinRegistrar = optInteger(json, "mercado_pago_sin_registrar").value_or(0);
    p.mercadoPagoSinRegistrarCantidad = optInteger(json, "mercado_pago_sin_registrar_cantidad").value_or(0);
    return p;
}

VentasEstadisticasModel VentasEstadisticasModel::fromJson(const Json &json) {
    using json_read::member;
    json_read::object(json);
    // Filled by position, so the order must follow the fields as declared. All four have the same
    // type, and a swap would still compile.
    return {VentaResumenPeriodo::fromJson(member(json, "hoy")), VentaResumenPeriodo::fromJson(member(json, "semana")),
            VentaResumenPeriodo::fromJson(member(json, "mes")), VentaResumenPeriodo::fromJson(member(json, "anio"))};
}

EstadisticaMensualModel EstadisticaMensualModel::fromJson(const Json &json) {
    using json_read::integer;
    json_read::object(json);
    // Also by position, with four integers in a row: swapping the first two would put the month in
    // the year.
    return {integer(json, "anio"), integer(json, "mes"), integer(json, "total"), integer(json, "cantidad")};
}

ProductoMasVendidoModel ProductoMasVendidoModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    // The braces evaluate left to right, so the first bad key in this order is the one that fails.
    return {text(json, "articulo_id"), text(json, "descripcion"), integer(json, "cantidad_vendida"),
            integer(json, "total_vendido")};
}
