#pragma once

// An operation made without a connection that the service refused on replay ("fallida"). It
// stays in the queue for good and is shown, so a sale or an opening never silently vanishes.

#include <QDateTime>
#include <QString>

struct OperacionRechazada {
    QString tipo;         // the queued kind: "crear_venta", "abrir_caja", ...
    QDateTime ocurridaEn; // when it happened on this device
    QString ultimoError;  // the service's answer as stored by the replay

    bool operator==(const OperacionRechazada &) const = default;
};

namespace operacion_rechazada {

// "Venta", "Apertura de caja", "Movimiento de caja", "Cierre de caja", "Alta de cliente"; an
// unknown kind as it is.
QString etiqueta(const QString &tipo);

// The service's reason: the "message" of a JSON object answer, else the stored text, cut to a
// few lines' length.
QString motivo(const QString &ultimoError);

// "Venta, 07/03/2026 09:05: <reason>", the time in local time.
QString linea(const OperacionRechazada &operacion);

} // namespace operacion_rechazada
