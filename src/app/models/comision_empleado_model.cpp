/*
 * Reads the monthly commissions report: the report checks its two dates, then hands the elements
 * of "empleados" to the line reader. The dates and the employees' ids are validated but not
 * stored. Amounts are taken as the service computed them; the commission is not recalculated from
 * the percentage.
 */
#include "models/comision_empleado_model.h"

#include "core/json/json_read.h"

#include <QDate>
#include <QDateTime>

namespace {

// A date, alone or with a time ("2024-02-01", "2024-02-01T00:00:00Z", "2024-02-01 00:00:00").
bool esFechaDeReporte(QString text) {
    if (QDate::fromString(text, Qt::ISODate).isValid()) return true;
    // Index 10 is the character just after "2024-02-01", and the size test keeps the access in
    // range. The parameter is a copy, so putting "T" in place of the space leaves the caller's
    // text alone.
    if (text.size() > 10 && text.at(10) == u' ') text[10] = u'T';
    return QDateTime::fromString(text, Qt::ISODateWithMs).isValid();
}

// Fails with the same json_read::TypeError whether the value is not a text or is a text that holds
// no date, so callers handle one kind of error.
void leerFechaDeReporte(const Json &o, const char *key) {
    if (!esFechaDeReporte(json_read::text(o, key)))
        throw json_read::TypeError(std::string("Respuesta inválida: \"") + key + "\" debe ser una fecha");
}

} // namespace

ComisionEmpleadoModel ComisionEmpleadoModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    json_read::text(o, "user_id");
    ComisionEmpleadoModel c;
    c.name = json_read::text(o, "name");
    c.comisionPorcentaje = json_read::optInteger(o, "comision_porcentaje");
    c.cantidadVentas = json_read::integer(o, "cantidad_ventas");
    c.totalVendido = json_read::integer(o, "total_vendido");
    c.comisionCalculada = json_read::integer(o, "comision_calculada");
    return c;
}

ComisionesReporteModel ComisionesReporteModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    // Both dates are checked before the lines, so a bad date fails the report without reading an
    // employee.
    leerFechaDeReporte(o, "desde");
    leerFechaDeReporte(o, "hasta");
    return ComisionesReporteModel{
        json_read::objects(json_read::array(o, "empleados"), ComisionEmpleadoModel::fromJson)};
}
