/*
 * Copies the amounts of a cash summary as the service sent them; no total is recomputed or
 * compared with the others.
 */
#include "models/caja_resumen_model.h"

#include "core/json/json_read.h"

CajaResumenModel CajaResumenModel::fromJson(const Json &json) {
    json_read::object(json);
    CajaResumenModel out;
    out.montoInicial = json_read::integer(json, "monto_inicial");
    out.ventas = json_read::integer(json, "ventas");
    out.ingresos = json_read::integer(json, "ingresos");
    out.retiros = json_read::integer(json, "retiros");
    out.totalEfectivo = json_read::integer(json, "total_efectivo");
    out.totalTarjeta = json_read::integer(json, "total_tarjeta");
    // These three totals may be missing or null and then count as 0, so a caller cannot tell an
    // absent total from a real 0. A value of another type still fails.
    out.totalTransferencia = json_read::optInteger(json, "total_transferencia").value_or(0);
    out.totalMercadoPago = json_read::optInteger(json, "total_mercado_pago").value_or(0);
    out.totalCuentaCorriente = json_read::optInteger(json, "total_cuenta_corriente").value_or(0);
    return out;
}
