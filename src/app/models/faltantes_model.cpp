/*
 * Reads the missing-stock report and writes it out as semicolon-separated text. The rows keep the
 * order they arrived in, and their figures are copied, not recomputed. For the export, aCsv passes
 * the text columns through celda, which guards and quotes them, and joins the results with the
 * plain numbers.
 */
#include "models/faltantes_model.h"

#include "core/json/json_read.h"

#include <QStringList>

FaltanteModel FaltanteModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    FaltanteModel f;
    f.id = text(json, "id");
    f.descripcion = text(json, "descripcion");
    f.marca = optText(json, "marca");
    f.rubro = optText(json, "rubro");
    f.codigoBarras = optText(json, "codigo_barras");
    f.stockActual = integer(json, "stock_actual");
    f.stockMinimo = integer(json, "stock_minimo");
    f.faltan = integer(json, "faltan");
    return f;
}

FaltantesModel FaltantesModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    FaltantesModel r;
    r.data = objects(array(json, "data"), FaltanteModel::fromJson);
    // enElMinimo() subtracts this from the row count, so a missing key makes it count every row.
    r.sinStock = optInteger(json, "sin_stock").value_or(0);
    return r;
}

namespace faltantes_csv {

QString celda(const std::optional<QString> &valor) {
    QString t = valor.value_or(QString());
    static const QString formula = QStringLiteral("=+-@\t\r");
    // Must run before the quoting below, while the first character is still the text's own, so
    // that the apostrophe lands inside the quotes.
    if (!t.isEmpty() && formula.contains(t.front())) t.prepend(QLatin1Char('\''));
    const bool comillas = t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) ||
                          t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'));
    if (!comillas) return t;
    // Inner quotes are doubled before the outer ones are added, or the outer pair would be doubled
    // too. For example =A;"x" first becomes '=A;"x" and ends as "'=A;""x""".
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace faltantes_csv

QString FaltantesModel::aCsv() const {
    using faltantes_csv::celda;
    // The column order here must match the order of the cells in the loop below.
    QStringList lineas{QStringLiteral("producto;marca;rubro;codigo_barras;stock_actual;stock_minimo;faltan")};
    // Numbers skip celda: they hold no separator, and a negative stock such as -3 would otherwise
    // gain an apostrophe and become text.
    for (const FaltanteModel &f : data)
        lineas << QStringList{celda(f.descripcion),         celda(f.marca),
                              celda(f.rubro),               celda(f.codigoBarras),
                              QString::number(f.stockActual), QString::number(f.stockMinimo),
                              QString::number(f.faltan)}
                      .join(QLatin1Char(';'));
    const QString crlf = QStringLiteral("\r\n");
    // join puts CR LF only between lines, so the last one is added by hand. With no rows the text
    // is still the mark and the header line.
    return QChar(0xFEFF) + lineas.join(crlf) + crlf;
}
