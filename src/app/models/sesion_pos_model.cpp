/*
 * Reads a pairing session, filling both fields in their declared order.
 */
#include "models/sesion_pos_model.h"

#include "core/json/json_read.h"

SesionPosModel SesionPosModel::fromJson(const Json &json) {
    return SesionPosModel{json_read::text(json, "id"), json_read::text(json, "pairing_token")};
}
