#pragma once

// The body of a member's create and update, built from the member form's fields. The medical
// keys, "apto_medico_vence" and "consentimiento_salud" are sent only by a user allowed to see
// the medical record; for anyone else they are left out (not null), so an update keeps them.

#include "core/json/json.h"

#include <QMap>
#include <QString>

#include <optional>

struct SocioCuerpo {
    // By body key: the ten text keys of SocioModel::clavesDeTexto and the nine medical keys of
    // SocioMedicosModel::claves. Sent trimmed; empty (or missing) is sent as null.
    QMap<QString, QString> textos;
    std::optional<QString> fechaNacimiento; // YYYY-MM-DD
    std::optional<QString> aptoMedicoVence; // YYYY-MM-DD
    bool activo = true;
    qint64 descuento = 0; // whole percent, 0 to 100
    bool consentimientoSalud = false;

    // Keys in order: the ten texts, [the nine medical texts], "fecha_nacimiento",
    // ["apto_medico_vence"], "activo", "porcentaje_descuento", ["consentimiento_salud"].
    OrderedJson toJson(bool verFichaMedica) const;
};
