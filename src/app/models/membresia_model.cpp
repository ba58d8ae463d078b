/*
 * Builds a membership from JSON, keeping its dates as text and falling back to defaults for the
 * state fields.
 */
#include "models/membresia_model.h"

#include "core/json/json_read.h"

MembresiaModel MembresiaModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    MembresiaModel m;
    m.id = json_read::text(o, "id");
    m.servicioNombre = json_read::text(o, "servicio_nombre");
    json_read::integer(o, "precio");
    m.inicio = json_read::text(o, "inicio");
    m.vence = json_read::text(o, "vence");
    // Without a state the initializer "activa" stands, so cancelada() is false.
    if (auto estado = json_read::optText(o, "estado")) m.estado = *estado;
    m.vigente = json_read::optBoolean(o, "vigente").value_or(false);
    m.diasRestantes = json_read::optInteger(o, "dias_restantes").value_or(0);
    m.congeladaDesde = json_read::optText(o, "congelada_desde");
    return m;
}
