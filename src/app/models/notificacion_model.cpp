/*
 * Reads the notices and their count. One malformed notice throws and loses the whole list;
 * lecturaFallida is not set here, so it is false in what this returns.
 */
#include "models/notificacion_model.h"

#include "core/json/json_read.h"

NotificacionModel NotificacionModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    NotificacionModel n;
    n.tipo = text(json, "tipo");
    // A notice without a level is therefore not an alert.
    n.nivel = optText(json, "nivel").value_or(QStringLiteral("aviso"));
    n.titulo = text(json, "titulo");
    n.detalle = optText(json, "detalle").value_or(QString());
    n.cantidad = optInteger(json, "cantidad").value_or(0);
    return n;
}

NotificacionesModel NotificacionesModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    NotificacionesModel m;
    m.total = optInteger(json, "total").value_or(0);
    m.data = objects(array(json, "data"), NotificacionModel::fromJson);
    return m;
}
