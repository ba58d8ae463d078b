/*
 * Reads change-log entries while keeping the field order of "cambios". The bytes are parsed into
 * an ordered document, and a plain copy of it feeds the strict readers, which take Json.
 */
#include "models/socio_cambio_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

SocioCambioModel SocioCambioModel::fromJson(const OrderedJson &json) {
    // The plain copy sorts object keys, so it serves for the checks and the texts, while "cambios"
    // is taken from the ordered original.
    const Json plano(json);
    const Json &o = json_read::object(plano);
    SocioCambioModel c;
    c.accion = json_read::text(o, "accion");
    c.entidad = json_read::text(o, "entidad");
    json_read::optMember(o, "cambios"); // an object, or absent or null
    const auto cambios = json.find("cambios");
    if (cambios != json.end() && cambios->is_object()) c.cambios = *cambios;
    c.userNombre = json_read::optText(o, "user_nombre");
    c.sujetoNombre = json_read::optText(o, "sujeto_nombre");
    c.createdAt = json_dates::optLocalDateTime(o, "created_at");
    return c;
}

namespace socio_cambio_model {

PaginatedResponse<SocioCambioModel> paginaDeBytes(const QByteArray &bytes) {
    OrderedJson ordenado;
    try {
        ordenado = json::parseOrdered(bytes);
    } catch (const OrderedJson::parse_error &) {
        throw json_read::TypeError("Respuesta inválida: el historial no es JSON");
    }
    const Json plano(ordenado);
    const OrderedJson *entradas = ordenado.is_object() && ordenado.contains("data") ? &ordenado["data"] : nullptr;
    size_t siguiente = 0;
    // The callback ignores the plain entry and takes the ordered one at the same position; this
    // relies on being called once per entry, in array order.
    return PaginatedResponse<SocioCambioModel>::fromJson(plano, [&](const Json &) {
        return SocioCambioModel::fromJson(entradas->at(siguiente++));
    });
}

} // namespace socio_cambio_model
