#pragma once

// A credit note: units of a sale's lines returned with a reason. The service numbers it and
// computes its amounts. Money in integer cents. Immutable.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One line of a credit note.
struct NotaCreditoItemModel {
    QString ventaItemId; // the sale line it returns
    QString descripcion; // the article's
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;

    // Strict: "venta_item_id", "articulo"."descripcion", "cantidad", "precio_unitario" and
    // "subtotal" (an integer, not kept) are required; json_read::TypeError otherwise.
    static NotaCreditoItemModel fromJson(const Json &json);

    bool operator==(const NotaCreditoItemModel &) const = default;
};

struct NotaCreditoModel {
    QString id;
    qint64 numero = 0;
    qint64 total = 0;
    QString motivo;
    std::optional<QDateTime> createdAt;   // local time
    std::optional<qint64> ventaNumero;    // "venta"."numero"
    std::optional<std::vector<NotaCreditoItemModel>> items;

    // Strict: "id", "numero", "total", "motivo" required; "created_at" ISO 8601 or null;
    // "subtotal", "cliente"."nombre" and "vendedor"."name" checked when present, not kept.
    static NotaCreditoModel fromJson(const Json &json);

    bool operator==(const NotaCreditoModel &) const = default;
};

// One line of a credit-note request: the sale line and how many of its units go back (> 0).
struct NotaCreditoItemDraft {
    QString ventaItemId;
    qint64 cantidad = 0;

    bool operator==(const NotaCreditoItemDraft &) const = default;
};
