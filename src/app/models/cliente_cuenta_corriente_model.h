#pragma once

// A customer's current account: what it owes, its credit limit and the first page of its
// movements. Money in integer cents.

#include "core/network/paginated_response.h"
#include "models/cuenta_corriente_movimiento_model.h"

#include <optional>

struct ClienteCuentaCorrienteModel {
    qint64 saldo = 0;             // above 0: the customer owes it; 0 or less: nothing owed
    std::optional<qint64> limite; // none: no credit limit
    PaginatedResponse<CuentaCorrienteMovimientoModel> movimientos;

    // Strict: "saldo" an integer, "limite" an integer or null, "movimientos" a paging envelope
    // of movements. json_read::TypeError otherwise.
    static ClienteCuentaCorrienteModel fromJson(const Json &json);

    bool operator==(const ClienteCuentaCorrienteModel &) const = default;
};
