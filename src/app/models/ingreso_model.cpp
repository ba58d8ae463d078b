/*
 * Reads check-in records and the day's list from JSON, and words each record for display.
 * IngresosDelDiaModel converts its list through IngresoModel::fromJson, so one malformed record
 * fails the whole day. The wording is worked out on demand in detalle(), which hands refusals to
 * textoDeMotivo().
 */
#include "models/ingreso_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

IngresoModel IngresoModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    IngresoModel m;
    m.id = json_read::text(o, "id");
    m.aprobado = json_read::boolean(o, "aprobado");
    m.aptoVencido = json_read::optBoolean(o, "apto_vencido").value_or(false);
    m.alertaSalud = json_read::optBoolean(o, "alerta_salud").value_or(false);
    m.clienteId = json_read::optText(o, "cliente_id");
    m.nombre = json_read::optTextIn(o, "cliente", "nombre");
    m.servicioNombre = json_read::optTextIn(o, "membresia", "servicio_nombre");
    m.motivo = json_read::optText(o, "motivo");
    m.dniFinal = json_read::optText(o, "dni_final");
    m.createdAt = json_dates::optLocalDateTime(o, "created_at");
    m.manual = json_read::optBoolean(o, "manual").value_or(false);
    m.usuarioNombre = json_read::optTextIn(o, "usuario", "name");
    m.nota = json_read::optText(o, "nota");
    json_read::optBoolean(o, "pasar_por_recepcion"); // accepted, not kept
    return m;
}

namespace ingreso_model {

// Compares the code exactly, letter case included. An absent code and an unlisted one share the
// general text, so a code added by the service later still shows something.
QString textoDeMotivo(const std::optional<QString> &motivo) {
    static const std::pair<const char *, const char *> textos[] = {
        {"no_encontrado", "DNI no registrado"},      {"inactivo", "Socio inactivo"},
        {"sin_servicio", "Sin servicio activo"},     {"vencida", "Servicio vencido"},
        {"sin_ingresos", "Sin ingresos disponibles"}, {"congelada", "Servicio congelado"},
    };
    if (motivo)
        for (const auto &[codigo, texto] : textos)
            if (*motivo == QLatin1String(codigo)) return QString::fromUtf8(texto);
    return QStringLiteral("No aprobado");
}

} // namespace ingreso_model

QString IngresoModel::detalle() const {
    // Tested before aprobado, so staff intervention is what shows whatever the approval flag says.
    // Without a user name and with the note "sin carnet" the text is "Lo dejó pasar el personal:
    // sin carnet".
    if (manual) {
        QString texto = QStringLiteral("Lo dejó pasar ") + usuarioNombre.value_or(QStringLiteral("el personal"));
        if (nota) texto += QStringLiteral(": ") + *nota;
        return texto;
    }
    if (aprobado) return servicioNombre.value_or(QStringLiteral("Aprobado"));
    return ingreso_model::textoDeMotivo(motivo);
}

IngresosDelDiaModel IngresosDelDiaModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    IngresosDelDiaModel m;
    m.data = json_read::objects(json_read::array(o, "data"), IngresoModel::fromJson);
    // Counts that are not sent stay 0; they are not worked out from the list.
    if (const Json *resumen = json_read::optMember(o, "resumen")) {
        m.aprobados = json_read::optInteger(*resumen, "aprobados").value_or(0);
        m.rechazados = json_read::optInteger(*resumen, "rechazados").value_or(0);
        m.manuales = json_read::optInteger(*resumen, "manuales").value_or(0);
    }
    return m;
}
