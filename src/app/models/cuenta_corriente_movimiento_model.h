#pragma once

// One movement of a current account, of a customer or of a supplier. Money in integer cents:
// a positive amount raises the balance owed, a negative one lowers it.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct CuentaCorrienteMovimientoModel {
    QString id;
    QString tipo; // "venta" (a sale on account), "pago" (a payment); anything else is an adjustment
    qint64 monto = 0;
    QDateTime createdAt; // local time
    std::optional<QString> usuarioNombre;
    std::optional<QString> nota;

    // Strict: "id", "tipo" texts, "monto" an integer, "created_at" an ISO 8601 text, "usuario" an
    // object or null (its "name" text or null), "nota" text or null. json_read::TypeError
    // otherwise.
    static CuentaCorrienteMovimientoModel fromJson(const Json &json);

    bool operator==(const CuentaCorrienteMovimientoModel &) const = default;
};
