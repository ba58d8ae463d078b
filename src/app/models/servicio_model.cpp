/*
 * Words a plan's duration and check-in limit for display, reads a plan from JSON and writes the
 * body that creates or updates one. The reader accepts any text as unit or period, so the display
 * methods each compare against one known key and treat the rest as the other case.
 */
#include "models/servicio_model.h"

#include "core/json/json_read.h"

QString ServicioModel::duracionTexto() const {
    const bool uno = duracionCantidad == 1;
    // Only exactly 1 takes the singular, so 0 reads "0 días"; 3 with "meses" reads "3 meses".
    const QString unidad = duracionUnidad == QLatin1String("meses") ? (uno ? QStringLiteral("mes") : QStringLiteral("meses"))
                                                                    : (uno ? QStringLiteral("día") : QStringLiteral("días"));
    return QString::number(duracionCantidad) + QLatin1Char(' ') + unidad;
}

QString ServicioModel::limiteTexto() const {
    if (!limiteIngresos) return QStringLiteral("Ingresos ilimitados");
    // A missing period compares unequal to "semana", so a limit of 8 without one reads "8 ingresos
    // en total".
    const bool porSemana = limitePeriodo == QStringLiteral("semana");
    return QString::number(*limiteIngresos) +
           (porSemana ? QStringLiteral(" ingresos por semana") : QStringLiteral(" ingresos en total"));
}

ServicioModel ServicioModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    ServicioModel s;
    s.id = json_read::text(o, "id");
    s.nombre = json_read::text(o, "nombre");
    s.precio = json_read::integer(o, "precio");
    s.duracionCantidad = json_read::integer(o, "duracion_cantidad");
    s.duracionUnidad = json_read::text(o, "duracion_unidad");
    s.activo = json_read::optBoolean(o, "activo").value_or(true);
    s.limiteIngresos = json_read::optInteger(o, "limite_ingresos");
    s.limitePeriodo = json_read::optText(o, "limite_periodo");
    return s;
}

OrderedJson ServicioCuerpo::toJson() const {
    OrderedJson body;
    body["nombre"] = nombre.trimmed();
    body["precio"] = precio;
    // A default-built OrderedJson is null, so a missing value is sent as an explicit null and its
    // key stays in the body.
    body["duracion_cantidad"] = duracionCantidad ? OrderedJson(*duracionCantidad) : OrderedJson();
    body["duracion_unidad"] = duracionUnidad;
    body["limite_ingresos"] = limiteIngresos ? OrderedJson(*limiteIngresos) : OrderedJson();
    body["limite_periodo"] = limitePeriodo ? OrderedJson(*limitePeriodo) : OrderedJson();
    body["activo"] = activo;
    return body;
}
