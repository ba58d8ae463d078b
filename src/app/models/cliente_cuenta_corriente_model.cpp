/*
 * Builds a customer's account from its JSON, leaving each movement of the page to
 * CuentaCorrienteMovimientoModel::fromJson.
 */
#include "models/cliente_cuenta_corriente_model.h"

ClienteCuentaCorrienteModel ClienteCuentaCorrienteModel::fromJson(const Json &json) {
    json_read::object(json);
    ClienteCuentaCorrienteModel out;
    out.saldo = json_read::integer(json, "saldo");
    // Kept optional rather than defaulted to 0: none means no limit, while 0 would be a limit of
    // nothing.
    out.limite = json_read::optInteger(json, "limite");
    out.movimientos = PaginatedResponse<CuentaCorrienteMovimientoModel>::fromJson(
        json_read::member(json, "movimientos"), CuentaCorrienteMovimientoModel::fromJson);
    return out;
}
