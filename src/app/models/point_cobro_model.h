#pragma once

// One charge made on a Point terminal, as the service records it.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct PointCobroModel {
    QString id;
    qint64 monto = 0; // cents
    QString estado;   // "aprobado", "rechazado", "cancelado", "esperando", "devuelto", ...
    std::optional<QDateTime> createdAt; // local time
    std::optional<QString> ventaId;
    std::optional<qint64> ventaNumero;
    bool ventaAnulada = false; // the sale's "estado" is "anulada"
    std::optional<QString> usuarioNombre;
    std::optional<QString> mpPaymentId;

    // Strict: "id", "estado" and "terminal_id" texts, "monto" an integer, "created_at" ISO 8601
    // text or null, "venta" and "usuario" objects or null, "mp_order_id" and "mp_payment_id"
    // texts or null; json_read::TypeError otherwise.
    static PointCobroModel fromJson(const Json &json);

    // Money taken on a terminal that no sale records.
    bool cobradoSinVenta() const { return estado == QLatin1String("aprobado") && !ventaId; }

    bool operator==(const PointCobroModel &) const = default;
};
