#pragma once

// The notices the service computes for the business (articles at their minimum stock, card
// charges without a sale, quotes, ...), as one list with the count for the bell.

#include "core/json/json.h"

#include <QString>

#include <vector>

struct NotificacionModel {
    QString tipo;                                // "stock", "point", "presupuesto" or another kind
    QString nivel = QStringLiteral("aviso");     // "alerta" marks an alert
    QString titulo;
    QString detalle;
    qint64 cantidad = 0;

    // "tipo" and "titulo" required texts; "nivel" and "detalle" text or null; "cantidad" an
    // integer or null. json_read::TypeError otherwise.
    static NotificacionModel fromJson(const Json &json);

    bool esAlerta() const { return nivel == QLatin1String("alerta"); }
    bool operator==(const NotificacionModel &) const = default;
};

struct NotificacionesModel {
    qint64 total = 0; // the service's count for the bell, not recomputed from `data`
    std::vector<NotificacionModel> data;
    // The list could not be read: it is empty because nothing is known, not because all is well.
    bool lecturaFallida = false;

    // "total" an integer or null (0); "data" a required list, in the service's order.
    static NotificacionesModel fromJson(const Json &json);

    bool operator==(const NotificacionesModel &) const = default;
};
