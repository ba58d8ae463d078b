#pragma once

// The missing-stock report (GET "/articulos/stock-bajo"): the articles at or below their
// minimum, as the service selects them. Immutable.

#include "core/json/json.h"

#include <QString>

#include <optional>
#include <vector>

struct FaltanteModel {
    QString id;
    QString descripcion;
    std::optional<QString> marca;
    std::optional<QString> rubro;
    std::optional<QString> codigoBarras;
    qint64 stockActual = 0;
    qint64 stockMinimo = 0;
    qint64 faltan = 0; // units to reorder, as the service computes them

    // Strict: fails with json_read::TypeError.
    static FaltanteModel fromJson(const Json &json);

    bool operator==(const FaltanteModel &) const = default;
};

struct FaltantesModel {
    std::vector<FaltanteModel> data; // in the service's order
    qint64 sinStock = 0;             // 0 when the service leaves it out

    qint64 enElMinimo() const { return qint64(data.size()) - sinStock; }

    // Strict: "data" is required; fails with json_read::TypeError.
    static FaltantesModel fromJson(const Json &json);

    // The report as a spreadsheet text: a byte-order mark, a header line and one line per row,
    // values joined by ";", every line ending in CR LF. Text cells are guarded (celda).
    QString aCsv() const;

    bool operator==(const FaltantesModel &) const = default;
};

namespace faltantes_csv {

// One text cell: empty when missing; an apostrophe before a text that a spreadsheet would
// read as a formula (a leading "=", "+", "-", "@", tab or carriage return); inside double
// quotes, each quote doubled, when it holds ";", a quote or a line break.
QString celda(const std::optional<QString> &valor);

} // namespace faltantes_csv
