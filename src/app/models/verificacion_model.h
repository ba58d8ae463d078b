#pragma once

// What the kiosk reads from the service: the answer to a typed DNI and the gym's brand.

#include "core/json/json.h"

#include <QString>

#include <optional>

struct VerificacionModel {
    bool aprobado = false;
    bool pasarPorRecepcion = false;
    std::optional<QString> motivo;
    std::optional<QString> nombre;
    std::optional<QString> servicio;
    std::optional<qint64> diasRestantes;
    std::optional<qint64> ingresosRestantes;
    bool enTolerancia = false; // expired, but inside the grace days

    // Strict: not an object, no boolean "aprobado" or a key of the wrong type fails.
    static VerificacionModel fromJson(const Json &json);
    bool operator==(const VerificacionModel &) const = default;
};

struct MarcaGimnasioModel {
    QString nombre; // "" when absent
    std::optional<QString> logoUrl;

    static MarcaGimnasioModel fromJson(const Json &json);
    bool operator==(const MarcaGimnasioModel &) const = default;
};
