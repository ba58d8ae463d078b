#pragma once

// One stock movement of an article.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct MovimientoStockModel {
    QString id;
    qint64 cantidad = 0; // signed: positive in, negative out
    QString motivo;      // as the service words it
    std::optional<QString> nota;
    std::optional<QString> usuarioNombre; // the "name" of "usuario"
    QDateTime createdAt;                  // local time

    // Strict; fails with json_read::TypeError.
    static MovimientoStockModel fromJson(const Json &json);

    bool operator==(const MovimientoStockModel &) const = default;
};
