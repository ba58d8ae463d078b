#pragma once

// A member's purchase of a plan for a period. The service computes the state, whether it is
// in force, the days left and the effect of freezing; the application only tells "cancelada".

#include "core/json/json.h"

#include <QString>

#include <optional>

struct MembresiaModel {
    QString id;
    QString servicioNombre;
    QString inicio;                       // YYYY-MM-DD
    QString vence;                        // YYYY-MM-DD
    QString estado = QStringLiteral("activa");
    bool vigente = false;                 // in force today
    qint64 diasRestantes = 0;             // days until expiry
    std::optional<QString> congeladaDesde; // YYYY-MM-DD while frozen

    bool cancelada() const { return estado == QLatin1String("cancelada"); }
    bool congelada() const { return congeladaDesde.has_value(); }
    // Not started yet: not cancelled, not frozen, not in force and with 0 or more days left.
    bool pendienteDeInicio() const { return !cancelada() && !congelada() && !vigente && diasRestantes >= 0; }

    // Strict; "precio" must be an integer but is not kept.
    static MembresiaModel fromJson(const Json &json);
    bool operator==(const MembresiaModel &) const = default;
};
