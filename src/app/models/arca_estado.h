#pragma once

// Whether and how the business invoices electronically with ARCA (GET "/arca/estado").
// Immutable.

#include "core/json/json.h"

#include <QString>

#include <optional>

struct ArcaEstado {
    bool activo = false;
    std::optional<QString> ambiente;
    std::optional<QString> condicionIva;
    std::optional<QString> razonSocial;
    std::optional<QString> cuit;
    std::optional<QString> domicilio;
    std::optional<QString> ingresosBrutos;
    std::optional<QString> inicioActividades; // as received

    // Strict: a value of another type fails with json_read::TypeError.
    static ArcaEstado fromJson(const Json &json);
    // Not invoicing: "activo" false and nothing else known.
    static ArcaEstado inactivo() { return {}; }

    // Every environment but "produccion" is a test, a status without one too.
    bool esPrueba() const { return ambiente != QLatin1String("produccion"); }

    bool operator==(const ArcaEstado &) const = default;
};
