/*
 * Reads the kiosk's two answers. The check of a typed DNI requires only "aprobado", and the brand
 * requires no key at all, but a value of the wrong type fails either one.
 */
#include "models/verificacion_model.h"

#include "core/json/json_read.h"

VerificacionModel VerificacionModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    VerificacionModel m;
    m.aprobado = json_read::boolean(o, "aprobado");
    // A missing flag counts as false, here and for the grace days below.
    m.pasarPorRecepcion = json_read::optBoolean(o, "pasar_por_recepcion").value_or(false);
    m.motivo = json_read::optText(o, "motivo");
    m.nombre = json_read::optText(o, "nombre");
    m.servicio = json_read::optText(o, "servicio");
    // Both counts stay empty when absent, which keeps "0 left" distinct from "no figure given".
    m.diasRestantes = json_read::optInteger(o, "dias_restantes");
    m.ingresosRestantes = json_read::optInteger(o, "ingresos_restantes");
    m.enTolerancia = json_read::optBoolean(o, "en_tolerancia").value_or(false);
    json_read::optBoolean(o, "por_vencer"); // accepted, not used
    return m;
}

MarcaGimnasioModel MarcaGimnasioModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    MarcaGimnasioModel m;
    m.nombre = json_read::optText(o, "nombre").value_or(QString());
    m.logoUrl = json_read::optText(o, "logo_url");
    return m;
}
