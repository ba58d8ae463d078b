#pragma once

// The running or final summary of a cash-register period, by payment method. Integer cents.

#include "core/json/json.h"

struct CajaResumenModel {
    qint64 montoInicial = 0;
    qint64 ventas = 0;
    qint64 ingresos = 0;             // cash put in
    qint64 retiros = 0;              // cash taken out
    qint64 totalEfectivo = 0;        // the cash expected in the drawer
    qint64 totalTarjeta = 0;
    qint64 totalTransferencia = 0;
    qint64 totalMercadoPago = 0;
    qint64 totalCuentaCorriente = 0; // sales on current account, not in the drawer

    // Strict: the first six keys are required integers; "total_transferencia",
    // "total_mercado_pago" and "total_cuenta_corriente" are integers or null (0 when absent or
    // null). json_read::TypeError otherwise.
    static CajaResumenModel fromJson(const Json &json);

    bool operator==(const CajaResumenModel &) const = default;
};
