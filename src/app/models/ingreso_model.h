#pragma once

// Check-in records: one member's visit at the door (approved, refused with a reason, or let
// through by staff) and one day's list with the service's counts. The application decides
// nothing about access; everything here is the service's.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

struct IngresoModel {
    QString id;
    bool aprobado = false;
    bool aptoVencido = false;
    bool alertaSalud = false;
    std::optional<QString> clienteId;
    std::optional<QString> nombre;         // "cliente"."nombre"
    std::optional<QString> servicioNombre; // "membresia"."servicio_nombre"
    std::optional<QString> motivo;         // reason code of a refusal
    std::optional<QString> dniFinal;
    std::optional<QDateTime> createdAt; // local time
    bool manual = false;
    std::optional<QString> usuarioNombre; // "usuario"."name": who let the member through
    std::optional<QString> nota;

    // Strict: a key of the wrong JSON type fails the whole record.
    static IngresoModel fromJson(const Json &json);

    // The one-line explanation: who let the member through, the plan that admitted them, or
    // the reason of the refusal.
    QString detalle() const;

    bool operator==(const IngresoModel &) const = default;
};

// The text of a refusal's reason code at the desk ("vencida" -> "Servicio vencido").
namespace ingreso_model {
QString textoDeMotivo(const std::optional<QString> &motivo);
}

struct IngresosDelDiaModel {
    std::vector<IngresoModel> data; // in the service's order
    qint64 aprobados = 0;
    qint64 rechazados = 0;
    qint64 manuales = 0;

    static IngresosDelDiaModel fromJson(const Json &json);
    bool operator==(const IngresosDelDiaModel &) const = default;
};
