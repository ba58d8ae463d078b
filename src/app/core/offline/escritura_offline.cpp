/*
 * Prepares what ties an offline write to its online attempt: the shared id, the body carrying it
 * and the UTC moment.
 */
#include "core/offline/escritura_offline.h"

#include "core/network/api_error.h"

#include <QUuid>

namespace escritura_offline {

QString nuevoId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

OrderedJson conId(const QString &id, const OrderedJson &cuerpo) {
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    // With id "y", {"monto":5,"id":"x"} becomes {"id":"y","monto":5}.
    for (const auto &[clave, valor] : cuerpo.items())
        if (clave != "id") out[clave] = valor;
    return out;
}

bool sinRespuesta(const ApiError &error) { return !error.hasResponse(); }

QString momentoUtc(const QDateTime &moment) { return moment.toUTC().toString(Qt::ISODateWithMs); }

} // namespace escritura_offline
