#pragma once

// A supplier, its current account (what the business owes it, with the movements) and the
// filter of the supplier list. Money in integer cents. Immutable records.

#include "core/json/json.h"
#include "core/network/paginated_response.h"
#include "models/cuenta_corriente_movimiento_model.h"

#include <QString>

#include <optional>

struct ProveedorModel {
    QString id;
    QString nombre;
    std::optional<QString> cuit;
    std::optional<QString> contacto; // a contact person
    std::optional<QString> direccion;
    std::optional<QString> telefono;
    std::optional<QString> email;
    bool activo = true;

    // Strict: "id", "nombre" required; the rest text or null; "activo" true when absent or null.
    static ProveedorModel fromJson(const Json &json);

    bool operator==(const ProveedorModel &) const = default;
};

struct ProveedorCuentaCorrienteModel {
    qint64 saldo = 0; // positive: the business owes the supplier
    PaginatedResponse<CuentaCorrienteMovimientoModel> movimientos;

    // Strict: "saldo" an integer, "movimientos" a paging envelope of movements.
    static ProveedorCuentaCorrienteModel fromJson(const Json &json);

    bool operator==(const ProveedorCuentaCorrienteModel &) const = default;
};

// The supplier list's search; none or empty asks for every supplier.
struct ProveedorFiltros {
    std::optional<QString> search;

    ProveedorFiltros copyWith(const QString &texto) const { return ProveedorFiltros{texto}; }

    bool operator==(const ProveedorFiltros &) const = default;
};
