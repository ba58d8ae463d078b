#pragma once

// A plan the gym sells: a name, a price, a duration in months or days and an optional limit
// on check-ins, in total or per week.

#include "core/json/json.h"

#include <QString>

#include <optional>

struct ServicioModel {
    QString id;
    QString nombre;
    qint64 precio = 0; // cents
    qint64 duracionCantidad = 0;
    QString duracionUnidad; // "meses" or "dias"
    bool activo = true;
    std::optional<qint64> limiteIngresos; // none: unlimited
    std::optional<QString> limitePeriodo; // "total" or "semana"

    // "1 mes", "3 meses", "1 día", "10 días": month words for "meses", day words otherwise.
    QString duracionTexto() const;
    // "Ingresos ilimitados", "2 ingresos por semana", "8 ingresos en total".
    QString limiteTexto() const;

    // Strict: a missing required key, or a value of another type, fails with json_read::TypeError.
    static ServicioModel fromJson(const Json &json);
    bool operator==(const ServicioModel &) const = default;
};

// The body of a plan's create and update, in the order the service reads it.
struct ServicioCuerpo {
    QString nombre; // sent trimmed
    qint64 precio = 0;
    std::optional<qint64> duracionCantidad; // none: null
    QString duracionUnidad;
    std::optional<qint64> limiteIngresos;
    std::optional<QString> limitePeriodo;
    bool activo = true;

    OrderedJson toJson() const;
};
