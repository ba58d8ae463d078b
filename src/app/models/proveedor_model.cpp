/*
 * Builds a supplier, or its current account, from JSON; a key of the wrong type stops the read, so
 * no half-filled record is returned.
 */
#include "models/proveedor_model.h"

#include "core/json/json_read.h"

ProveedorModel ProveedorModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    ProveedorModel p;
    p.id = text(json, "id");
    p.nombre = text(json, "nombre");
    p.cuit = optText(json, "cuit");
    p.contacto = optText(json, "contacto");
    p.direccion = optText(json, "direccion");
    p.telefono = optText(json, "telefono");
    p.email = optText(json, "email");
    // Only an explicit false makes the supplier inactive.
    p.activo = optBoolean(json, "activo").value_or(true);
    return p;
}

ProveedorCuentaCorrienteModel ProveedorCuentaCorrienteModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    ProveedorCuentaCorrienteModel cuenta;
    cuenta.saldo = integer(json, "saldo");
    // The paging reader takes the movement reader as its second argument and uses it to build the
    // entries.
    cuenta.movimientos = PaginatedResponse<CuentaCorrienteMovimientoModel>::fromJson(
        member(json, "movimientos"), CuentaCorrienteMovimientoModel::fromJson);
    return cuenta;
}
