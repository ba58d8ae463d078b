#pragma once

// Memberships about to expire or expired (GET "/gimnasio/vencimientos"), with the counts of
// both lists in every answer. Immutable.

#include "core/json/json.h"

#include <QString>

#include <optional>
#include <vector>

struct VencimientoModel {
    QString socioId;
    QString nombre;
    QString servicio;
    QString vence;                      // YYYY-MM-DD, as the service writes it
    qint64 diasRestantes = 0;           // negative once expired
    std::optional<QString> whatsappUrl; // none when the member has no phone
    bool avisoEnviado = false;          // "aviso_whatsapp_at" present and not null

    // Strict: "dni" must be a text too, though it is not kept; json_read::TypeError otherwise.
    static VencimientoModel fromJson(const Json &json);
    // `vence` as day/month/year when it has three parts, else as it came.
    QString venceTexto() const;
    // "Vence hoy", "Vence mañana", "Venció ayer", "Vence en 3 días", "Venció hace 2 días".
    QString plazoTexto() const;

    bool operator==(const VencimientoModel &) const = default;
};

struct VencimientosModel {
    std::vector<VencimientoModel> data; // in the service's order
    qint64 porVencer = 0;               // "resumen" / "por_vencer"
    qint64 vencidos = 0;                // "resumen" / "vencidos"
    qint64 avisoDias = 0;               // the notice window in days
    qint64 diasVencidos = 0;            // how many days back expired memberships are listed

    // Every key required; json_read::TypeError otherwise.
    static VencimientosModel fromJson(const Json &json);

    bool operator==(const VencimientosModel &) const = default;
};
