#include "models/socio_cambio_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

SocioCambioModel SocioCambioModel::fromJson(const OrderedJson &json) {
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
