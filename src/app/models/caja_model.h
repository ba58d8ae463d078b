#pragma once

// One cash-register period of a computer, from its opening to its closing. Integer cents.

#include "models/caja_resumen_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct CajaModel {
    QString id;
    qint64 montoInicial = 0;
    std::optional<qint64> montoFinalDeclarado; // the cash counted at closing
    std::optional<qint64> montoFinalCalculado; // the cash the service expected at closing
    std::optional<qint64> diferencia;          // negative: cash missing; positive: cash over
    QString estado;                            // "abierta" or "cerrada"
    std::optional<QDateTime> cerradaAt;        // local time
    std::optional<QDateTime> abiertaAt;        // local time; when it was opened
    std::optional<QString> usuarioNombre;
    std::optional<QString> nombreDispositivo;  // the counter name given at opening
    std::optional<CajaResumenModel> resumen;
    // Opened or closed here without a connection, not yet accepted by the service. Never set
    // by fromJson.
    bool pendienteSync = false;

    // Strict: "id" and "estado" texts, "monto_inicial" an integer, the other amounts integers
    // or null, "cerrada_at" ISO 8601 text or null, "usuario" an object or null (its "name"
    // text or null), "nombre_dispositivo" text or null, "resumen" an object or null.
    // json_read::TypeError otherwise. "created_at" gives abiertaAt when it is ISO 8601 text;
    // anything else leaves it none (the period itself still reads).
    static CajaModel fromJson(const Json &json);

    bool estaAbierta() const { return estado == QLatin1String("abierta"); }

    bool operator==(const CajaModel &) const = default;
};
