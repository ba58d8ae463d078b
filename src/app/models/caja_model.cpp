/*
 * Reads a cash register period from JSON, including the nested user and summary objects when they
 * are present. Missing optional parts leave their fields empty or at their defaults.
 */
#include "models/caja_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

CajaModel CajaModel::fromJson(const Json &json) {
    json_read::object(json);
    CajaModel out;
    out.id = json_read::text(json, "id");
    out.montoInicial = json_read::integer(json, "monto_inicial");
    out.montoFinalDeclarado = json_read::optInteger(json, "monto_final_declarado");
    out.montoFinalCalculado = json_read::optInteger(json, "monto_final_calculado");
    out.diferencia = json_read::optInteger(json, "diferencia");
    out.estado = json_read::text(json, "estado");
    // Outside the try below, so a closing time of the wrong type refuses the whole period.
    out.cerradaAt = json_dates::optLocalDateTime(json, "cerrada_at");
    // A TypeError here leaves abiertaAt at its default and reading continues; other exceptions
    // still reach the caller.
    try {
        out.abiertaAt = json_dates::optLocalDateTime(json, "created_at");
    } catch (const json_read::TypeError &) {
        // Only ties kept register writes to this period: never a reason to refuse it.
    }
    if (const Json *usuario = json_read::optMember(json, "usuario")) out.usuarioNombre = json_read::optText(*usuario, "name");
    out.nombreDispositivo = json_read::optText(json, "nombre_dispositivo");
    if (const Json *resumen = json_read::optMember(json, "resumen")) out.resumen = CajaResumenModel::fromJson(*resumen);
    return out;
}
