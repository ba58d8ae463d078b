#pragma once

// An article of the catalogue. Money in integer cents. Immutable.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct ArticuloModel {
    QString id;
    QString descripcion;
    std::optional<QString> codigoBarras;
    std::optional<QString> marca;
    std::optional<QString> rubro;
    std::optional<QString> imagenUrl;
    qint64 precioCosto = 0;
    qint64 precioVenta = 0;
    std::optional<qint64> precioPromocional;
    // As the service wrote them: an instant in UTC when the text had a zone, else local time.
    std::optional<QDateTime> promocionDesde;
    std::optional<QDateTime> promocionHasta;
    std::optional<qint64> stockActual; // none: unknown
    std::optional<qint64> stockMinimo;
    double alicuotaIva = 21.0; // percent, included in the price
    qint64 precioVigente = 0;  // promotional price while the promotion is in force, else the sale price
    bool promocionVigente = false;

    // Strict: a required key missing or any value of another type fails with
    // json_read::TypeError. The two prices must be JSON integers; the promotional price, stock,
    // stock minimum and price in force accept any number and drop the fraction.
    static ArticuloModel fromJson(const Json &json);

    bool operator==(const ArticuloModel &) const = default;
};
