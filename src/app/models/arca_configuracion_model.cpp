/*
 * Reads the configuration field by field, with two local helpers for the dates. Optional keys that
 * are absent get a default or stay empty, and a date text that does not parse is dropped rather
 * than failing the whole object.
 */
#include "models/arca_configuracion_model.h"

#include "core/json/json_read.h"

#include <QDate>

namespace {

// The first ten characters when they are a calendar date written YYYY-MM-DD.
std::optional<QString> fechaIso(const std::optional<QString> &text) {
    if (!text) return std::nullopt;
    const QString fecha = text->left(10);
    // "2024-03-05T10:00:00" gives "2024-03-05", while "2024-02-30" gives none. The text is
    // returned, not a date, so no time zone can shift the day.
    if (fecha.size() < 10 || !QDate::fromString(fecha, Qt::ISODate).isValid()) return std::nullopt;
    return fecha;
}

std::optional<QDateTime> instanteLocal(const std::optional<QString> &text) {
    if (!text) return std::nullopt;
    const QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!t.isValid()) return std::nullopt;
    // With a zone in the text the clock time changes: 12:00Z becomes 09:00 on a computer at UTC-3.
    // Text without a zone is already taken as local.
    return t.toLocalTime();
}

} // namespace

ArcaConfiguracionModel ArcaConfiguracionModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    ArcaConfiguracionModel c;
    c.cuit = text(json, "cuit");
    c.razonSocial = text(json, "razon_social");
    c.condicionIva = text(json, "condicion_iva");
    c.puntoVenta = integer(json, "punto_venta");
    c.concepto = optInteger(json, "concepto").value_or(1);
    c.ambiente = optText(json, "ambiente").value_or(QStringLiteral("homologacion"));
    c.activo = optBoolean(json, "activo").value_or(false);
    c.tieneClave = optBoolean(json, "tiene_clave").value_or(false);
    c.tieneCertificado = optBoolean(json, "tiene_certificado").value_or(false);
    c.inicioActividades = fechaIso(optText(json, "inicio_actividades"));
    c.ingresosBrutos = optText(json, "ingresos_brutos");
    c.domicilio = optText(json, "domicilio");
    c.certificadoVence = instanteLocal(optText(json, "certificado_vence"));
    return c;
}
