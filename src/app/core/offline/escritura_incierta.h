#pragma once

// A write that moves money or stock whose outcome is unknown: it may have reached the service
// (no answer once sent, 408, 429, 5xx) and no answer has settled it yet. Kept with what is
// needed to send it again exactly as it went (its route and its body with its "id"), and with
// what a person needs to recognise it.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct EscrituraIncierta {
    QString id;          // its client id, the body's "id"
    QString tipo;        // the write's name in the map of writes ("pagoDeCliente")
    QString registroId;  // the record it was made on (a customer, an article...); empty for none
    QString descripcion; // what it was, for people ("Pago del cliente Ana Gómez")
    std::optional<qint64> monto; // cents, when it moves an amount
    QDateTime cuando;
    QString quien;       // who started it
    QString ruta;        // where it was posted
    OrderedJson cuerpo;  // what was posted, its "id" first
    // Its request was leaving or awaiting an answer when it was last written: a run that ended
    // then left it of unknown outcome.
    bool enviando = false;

    bool operator==(const EscrituraIncierta &) const = default;
};
