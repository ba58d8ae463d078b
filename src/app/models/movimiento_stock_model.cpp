/*
 * Reads one stock movement, taking the user's name from a nested object and the creation time in
 * local time.
 */
#include "models/movimiento_stock_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

MovimientoStockModel MovimientoStockModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    MovimientoStockModel m;
    m.id = text(json, "id");
    m.cantidad = integer(json, "cantidad");
    m.motivo = text(json, "motivo");
    m.nota = optText(json, "nota");
    // The name stays unset both without a user and with a nameless one.
    if (const Json *usuario = optMember(json, "usuario")) m.usuarioNombre = optText(*usuario, "name");
    m.createdAt = json_dates::localDateTime(json, "created_at");
    return m;
}
