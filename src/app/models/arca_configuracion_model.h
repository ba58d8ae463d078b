#pragma once

// The business's electronic-invoicing configuration on the service (GET and PUT
// "/arca/configuracion", POST "/arca/certificado"). Immutable.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct ArcaConfiguracionModel {
    QString cuit;          // digits only
    QString razonSocial;
    QString condicionIva;  // "monotributista", "responsable_inscripto" or "exento"
    qint64 puntoVenta = 0;
    qint64 concepto = 1;   // 1 products, 2 services, 3 both
    QString ambiente = QStringLiteral("homologacion"); // or "produccion"
    bool activo = false;
    bool tieneClave = false;
    bool tieneCertificado = false;
    std::optional<QString> inicioActividades; // "YYYY-MM-DD"; none unless it is a real date
    std::optional<QString> ingresosBrutos;
    std::optional<QString> domicilio;
    std::optional<QDateTime> certificadoVence; // local time; none when it does not read

    // Strict: a required key missing or a value of another type fails with json_read::TypeError.
    static ArcaConfiguracionModel fromJson(const Json &json);

    bool operator==(const ArcaConfiguracionModel &) const = default;
};
