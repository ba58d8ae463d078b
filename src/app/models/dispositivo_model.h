#pragma once

// One register terminal the service knows: a computer that opened a cash register, with its
// last sighting, whether it is active and its open register, if any.

#include "core/json/json.h"
#include "models/caja_resumen_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct DispositivoModel {
    QString id; // the device id
    std::optional<QString> nombre;
    QDateTime ultimaVezAt;                   // local time
    std::optional<QDateTime> desactivadoAt;  // local time; none while active
    bool tieneCajaAbierta = false;
    std::optional<QDateTime> abiertaAt;      // the open register's opening, local time
    std::optional<CajaResumenModel> resumen; // the open register's running summary

    // Strict: "id" text, "primera_vez_at" and "ultima_vez_at" ISO 8601 texts (the first is
    // read and dropped), "tiene_caja_abierta" a boolean; "desactivado_at" and "caja_abierta"
    // optional. json_read::TypeError otherwise.
    static DispositivoModel fromJson(const Json &json);

    bool activo() const { return !desactivadoAt.has_value(); }

    bool operator==(const DispositivoModel &) const = default;
};
