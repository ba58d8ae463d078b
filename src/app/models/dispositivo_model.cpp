/*
 * Reads a register terminal and, when present, flattens its open register into the opening time
 * and the summary.
 */
#include "models/dispositivo_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

DispositivoModel DispositivoModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    DispositivoModel d;
    d.id = json_read::text(o, "id");
    d.nombre = json_read::optText(o, "nombre");
    // Required and checked as a date, then dropped.
    json_dates::dateTime(o, "primera_vez_at");
    d.ultimaVezAt = json_dates::localDateTime(o, "ultima_vez_at");
    d.desactivadoAt = json_dates::optLocalDateTime(o, "desactivado_at");
    d.tieneCajaAbierta = json_read::boolean(o, "tiene_caja_abierta");
    // Read independently of the flag above, with no cross-check: tieneCajaAbierta may be true
    // while abiertaAt and resumen are none, so test the optionals before using them.
    if (const Json *caja = json_read::optMember(o, "caja_abierta")) {
        d.abiertaAt = json_dates::optLocalDateTime(*caja, "abierta_at");
        if (const Json *resumen = json_read::optMember(*caja, "resumen"))
            d.resumen = CajaResumenModel::fromJson(*resumen);
    }
    return d;
}
