/*
 * Copies the status out of the JSON object, where no key is required: without "activo" the
 * business counts as not invoicing.
 */
#include "models/arca_estado.h"

#include "core/json/json_read.h"

ArcaEstado ArcaEstado::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    ArcaEstado e;
    e.activo = optBoolean(json, "activo").value_or(false);
    e.ambiente = optText(json, "ambiente");
    e.condicionIva = optText(json, "condicion_iva");
    e.razonSocial = optText(json, "razon_social");
    e.cuit = optText(json, "cuit");
    e.domicilio = optText(json, "domicilio");
    e.ingresosBrutos = optText(json, "ingresos_brutos");
    // Not checked as a date, so code that shows it must cope with any text.
    e.inicioActividades = optText(json, "inicio_actividades");
    return e;
}
