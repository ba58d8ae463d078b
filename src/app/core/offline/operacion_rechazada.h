#pragma once

// An operation made without a connection that the service refused on replay ("fallida"). It
// stays in the queue for good and is shown, so a sale or an opening never silently vanishes.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

struct OperacionRechazada {
    QString tipo;         // the queued kind: "crear_venta", "abrir_caja", ...
    QDateTime ocurridaEn; // when it happened on this device
    QString ultimoError;  // the service's answer as stored by the replay
    qint64 intentos = 0;  // attempts the service answered with an error
    // What the user needs to redo it by hand (filled by operaciones_rechazadas::leer).
    qint64 id = 0;                // its queue row
    std::optional<QString> autor; // who was signed in when it was made
    std::optional<qint64> monto;  // cents: the sale's total, the movement's or the register's amount
    QStringList lineas;           // the sale's lines, the movement's kind and reason, the customer's name

    bool operator==(const OperacionRechazada &) const = default;
};

namespace operacion_rechazada {

// A pending operation the service has turned away for now this many passes in a row is shown
// as stuck: it still goes first in every run, and nothing after it is sent until it is taken.
inline constexpr qint64 kIntentosParaTrabada = 3;

// "Venta", "Apertura de caja", "Movimiento de caja", "Cierre de caja", "Alta de cliente"; an
// unknown kind as it is.
QString etiqueta(const QString &tipo);

// The service's reason: the "message" of a JSON object answer, else the stored text, cut to a
// few lines' length.
QString motivo(const QString &ultimoError);

// "Venta, 07/03/2026 09:05: <reason>", the time in local time.
QString linea(const OperacionRechazada &operacion);

} // namespace operacion_rechazada
