/*
 * Reads one account movement, required keys first-hand and the user's name from a nested object;
 * the sign of the amount is kept as sent.
 */
#include "models/cuenta_corriente_movimiento_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

CuentaCorrienteMovimientoModel CuentaCorrienteMovimientoModel::fromJson(const Json &json) {
    json_read::object(json);
    CuentaCorrienteMovimientoModel out;
    out.id = json_read::text(json, "id");
    out.tipo = json_read::text(json, "tipo");
    out.monto = json_read::integer(json, "monto");
    out.createdAt = json_dates::localDateTime(json, "created_at");
    // A missing user and a user without a name both end as none, so the two cases cannot be told
    // apart later.
    if (const Json *usuario = json_read::optMember(json, "usuario")) out.usuarioNombre = json_read::optText(*usuario, "name");
    out.nota = json_read::optText(json, "nota");
    return out;
}
