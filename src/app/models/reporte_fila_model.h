#pragma once

// Sales of a period grouped one way: one row per category, brand, zone or seller.

#include "core/json/json.h"

#include <QString>

#include <optional>
#include <vector>

// The grouping, in the order of the segments on screen.
enum class TipoReporte { rubro, marca, zona, vendedor };

namespace tipo_reporte {
const std::vector<TipoReporte> &todos();
// "Por rubro", "Por marca", "Por zona", "Por vendedor".
QString etiqueta(TipoReporte tipo);
// "/reportes/ventas-por-rubro" and so on.
QString path(TipoReporte tipo);
} // namespace tipo_reporte

// One row. Amounts in cents.
struct ReporteFilaModel {
    QString etiqueta;
    qint64 cantidad = 0;
    qint64 totalVendido = 0;
    std::optional<qint64> ganancia;

    // Strict ("costo" must be an integer or null, though it is not kept); fails with
    // json_read::TypeError.
    static ReporteFilaModel fromJson(const Json &json);

    bool operator==(const ReporteFilaModel &) const = default;
};
