#pragma once

// What a customer bought today, this month and this year. Money in integer cents.

#include "core/json/json.h"

// The purchases of one period: their total and how many sales.
struct ClienteResumenPeriodo {
    qint64 total = 0;
    qint64 cantidad = 0;

    // Strict: "total" and "cantidad" integers. json_read::TypeError otherwise.
    static ClienteResumenPeriodo fromJson(const Json &json);

    bool operator==(const ClienteResumenPeriodo &) const = default;
};

struct ClienteEstadisticasModel {
    ClienteResumenPeriodo hoy;
    ClienteResumenPeriodo mes;
    ClienteResumenPeriodo anio;

    // Strict: "hoy", "mes" and "anio" required objects. json_read::TypeError otherwise.
    static ClienteEstadisticasModel fromJson(const Json &json);

    bool operator==(const ClienteEstadisticasModel &) const = default;
};
