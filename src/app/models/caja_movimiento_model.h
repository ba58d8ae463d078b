#pragma once

// The answer to a recorded cash movement. Only its id is kept.

#include "core/json/json.h"

#include <QString>

struct CajaMovimientoModel {
    QString id;

    // Strict: "id" and "tipo" texts, "monto" an integer, "forma_pago" and "nota" texts or null,
    // "created_at" ISO 8601 text or null. json_read::TypeError otherwise.
    static CajaMovimientoModel fromJson(const Json &json);

    bool operator==(const CajaMovimientoModel &) const = default;
};
