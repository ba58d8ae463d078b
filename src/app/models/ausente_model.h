#pragma once

// Members who have not come for a number of days (GET "/gimnasio/ausentes").

#include "core/json/json.h"

#include <QString>

#include <optional>
#include <vector>

struct AusenteModel {
    QString socioId;
    QString nombre;
    QString servicio;
    qint64 diasAusente = 0;
    std::optional<QString> ultimaVisita; // YYYY-MM-DD; none when the member never came
    std::optional<QString> whatsappUrl;  // none when the member has no phone

    // Strict: json_read::TypeError for a required key missing or of another type.
    static AusenteModel fromJson(const Json &json);
    // "Vino por última vez el dd/mm/yyyy", or "Todavía no vino" (none or malformed).
    QString visitaTexto() const;

    bool operator==(const AusenteModel &) const = default;
};

struct AusentesModel {
    std::vector<AusenteModel> data; // in the service's order

    // "data" and an integer "total" are required; "total" is not kept.
    static AusentesModel fromJson(const Json &json);
    bool operator==(const AusentesModel &) const = default;
};
