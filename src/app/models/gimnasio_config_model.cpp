/*
 * Reads the check-in settings, where missing keys fall back to defaults, and a kiosk device, whose
 * id and name are required.
 */
#include "models/gimnasio_config_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

GimnasioConfigModel GimnasioConfigModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    GimnasioConfigModel m;
    // These fallbacks repeat the struct's initial values (0, 5, false); change both together, or
    // an empty object would read differently from a default-built model.
    m.toleranciaDias = json_read::optInteger(o, "tolerancia_dias").value_or(0);
    m.avisoDias = json_read::optInteger(o, "aviso_dias").value_or(5);
    m.avisosWhatsapp = json_read::optBoolean(o, "avisos_whatsapp").value_or(false);
    return m;
}

TabletModel TabletModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    TabletModel m;
    m.id = json_read::text(o, "id");
    m.nombre = json_read::text(o, "nombre");
    // None when the service gives no last use.
    m.ultimoUsoAt = json_dates::optLocalDateTime(o, "ultimo_uso_at");
    return m;
}
