/*
 * Turns the service's JSON into an import report: the counts are copied as sent, and one row
 * converter serves both the error list and the notice list.
 */
#include "models/importacion_socios_model.h"

#include "core/json/json_read.h"

namespace {

FilaImportacionModel filaDeImportacion(const Json &o) {
    return {json_read::integer(o, "fila"), json_read::text(o, "motivo")};
}

} // namespace

ImportacionSociosModel ImportacionSociosModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    ImportacionSociosModel m;
    m.nuevos = json_read::integer(o, "nuevos");
    m.conServicio = json_read::integer(o, "con_servicio");
    m.yaExistian = json_read::integer(o, "ya_existian");
    // Read on its own and not checked against the size of errores.
    m.cantidadErrores = json_read::integer(o, "cantidad_errores");
    m.errores = json_read::objects(json_read::array(o, "errores"), filaDeImportacion);
    m.cantidadAvisos = json_read::integer(o, "cantidad_avisos");
    m.avisos = json_read::objects(json_read::array(o, "avisos"), filaDeImportacion);
    return m;
}
