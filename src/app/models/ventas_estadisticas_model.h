#pragma once

// The sales statistics the service computes: totals of four periods, month by month totals and
// best sellers. Money in integer cents. Every parser is strict and fails with
// json_read::TypeError.

#include "core/json/json.h"

#include <QString>

// The sales of one period.
struct VentaResumenPeriodo {
    qint64 total = 0;
    qint64 cantidad = 0;
    qint64 efectivo = 0;
    qint64 tarjeta = 0;
    qint64 cuentaCorriente = 0;
    // 0 when the answer leaves them out.
    qint64 transferencia = 0;
    qint64 mercadoPagoDirecto = 0;              // shown as "Mercado Pago"
    qint64 mercadoPago = 0;                     // shown as "Cobrado con Point"
    qint64 mercadoPagoSinRegistrar = 0;         // Point charges without a sale
    qint64 mercadoPagoSinRegistrarCantidad = 0; // how many

    static VentaResumenPeriodo fromJson(const Json &json);
    bool operator==(const VentaResumenPeriodo &) const = default;
};

struct VentasEstadisticasModel {
    VentaResumenPeriodo hoy;
    VentaResumenPeriodo semana;
    VentaResumenPeriodo mes;
    VentaResumenPeriodo anio;

    static VentasEstadisticasModel fromJson(const Json &json);
    bool operator==(const VentasEstadisticasModel &) const = default;
};

// The sales of one month.
struct EstadisticaMensualModel {
    qint64 anio = 0;
    qint64 mes = 0; // 1 to 12
    qint64 total = 0;
    qint64 cantidad = 0;

    static EstadisticaMensualModel fromJson(const Json &json);
    bool operator==(const EstadisticaMensualModel &) const = default;
};

struct ProductoMasVendidoModel {
    QString articuloId;
    QString descripcion;
    qint64 cantidadVendida = 0;
    qint64 totalVendido = 0;

    static ProductoMasVendidoModel fromJson(const Json &json);
    bool operator==(const ProductoMasVendidoModel &) const = default;
};
