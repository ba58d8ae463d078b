/*
 * Maps each report grouping to its label and service path, and reads one row of the answer. The
 * grouping never appears in a row: it only selects the path, and the same row reader serves all
 * four.
 */
#include "models/reporte_fila_model.h"

#include "core/json/json_read.h"

namespace tipo_reporte {

const std::vector<TipoReporte> &todos() {
    // Built on the first call and shared afterwards, so the returned reference stays valid. A new
    // enumerator must be added here by hand, as no switch covers this list.
    static const std::vector<TipoReporte> all{TipoReporte::rubro, TipoReporte::marca, TipoReporte::zona,
                                              TipoReporte::vendedor};
    return all;
}

QString etiqueta(TipoReporte tipo) {
    switch (tipo) {
    case TipoReporte::rubro: return QStringLiteral("Por rubro");
    case TipoReporte::marca: return QStringLiteral("Por marca");
    case TipoReporte::zona: return QStringLiteral("Por zona");
    case TipoReporte::vendedor: return QStringLiteral("Por vendedor");
    }
    // Reached only by a value outside the enumerators; with no default case, the compiler can warn
    // when one is left unhandled.
    return {};
}

QString path(TipoReporte tipo) {
    switch (tipo) {
    case TipoReporte::rubro: return QStringLiteral("/reportes/ventas-por-rubro");
    case TipoReporte::marca: return QStringLiteral("/reportes/ventas-por-marca");
    case TipoReporte::zona: return QStringLiteral("/reportes/ventas-por-zona");
    case TipoReporte::vendedor: return QStringLiteral("/reportes/ventas-por-vendedor");
    }
    return {};
}

} // namespace tipo_reporte

ReporteFilaModel ReporteFilaModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    ReporteFilaModel f;
    f.etiqueta = json_read::text(o, "etiqueta");
    f.cantidad = json_read::integer(o, "cantidad");
    f.totalVendido = json_read::integer(o, "total_vendido");
    // Read for its type check alone.
    json_read::optInteger(o, "costo");
    f.ganancia = json_read::optInteger(o, "ganancia");
    return f;
}
