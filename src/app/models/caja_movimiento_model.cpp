/*
 * Checks the service's answer to a cash movement key by key, although only the id survives into
 * the model.
 */
#include "models/caja_movimiento_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

CajaMovimientoModel CajaMovimientoModel::fromJson(const Json &json) {
    json_read::object(json);
    CajaMovimientoModel out;
    out.id = json_read::text(json, "id");
    // From here on the values are read and dropped; the calls stay because a wrong type must still
    // raise json_read::TypeError.
    json_read::text(json, "tipo");
    json_read::integer(json, "monto");
    json_read::optText(json, "forma_pago");
    json_read::optText(json, "nota");
    json_dates::optLocalDateTime(json, "created_at");
    return out;
}
