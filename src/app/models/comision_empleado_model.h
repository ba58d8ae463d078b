#pragma once

// The commissions report of a month: per employee, what was sold and the commission earned.

#include "core/json/json.h"

#include <QString>

#include <optional>
#include <vector>

// One line of the report. Amounts in cents.
struct ComisionEmpleadoModel {
    QString name;
    std::optional<qint64> comisionPorcentaje;
    qint64 cantidadVentas = 0;
    qint64 totalVendido = 0;
    qint64 comisionCalculada = 0;

    // Strict ("user_id" must be a text, though it is not kept); fails with json_read::TypeError.
    static ComisionEmpleadoModel fromJson(const Json &json);

    bool operator==(const ComisionEmpleadoModel &) const = default;
};

struct ComisionesReporteModel {
    std::vector<ComisionEmpleadoModel> empleados; // in the service's order

    // "desde" and "hasta" must hold dates (checked, not kept); "empleados" a list of lines.
    static ComisionesReporteModel fromJson(const Json &json);

    bool operator==(const ComisionesReporteModel &) const = default;
};
