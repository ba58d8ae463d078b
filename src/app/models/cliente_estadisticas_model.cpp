/*
 * Reads three periods through one shared reader, so a fault in one of them fails the whole answer.
 */
#include "models/cliente_estadisticas_model.h"

#include "core/json/json_read.h"

ClienteResumenPeriodo ClienteResumenPeriodo::fromJson(const Json &json) {
    json_read::object(json);
    // Filled by position, total first: both fields are qint64, so reordering them in the struct
    // would still compile and swap the values.
    return {json_read::integer(json, "total"), json_read::integer(json, "cantidad")};
}

ClienteEstadisticasModel ClienteEstadisticasModel::fromJson(const Json &json) {
    json_read::object(json);
    return {ClienteResumenPeriodo::fromJson(json_read::member(json, "hoy")),
            ClienteResumenPeriodo::fromJson(json_read::member(json, "mes")),
            ClienteResumenPeriodo::fromJson(json_read::member(json, "anio"))};
}
