/*
 * Keeps each customer's current account as a list of signed movements and derives the balance by
 * adding them up. No balance is stored by this code, so moverCuenta() only has to append a record,
 * and saldo(), saldos() and publico() reflect it at the next read.
 */
#include "negocio/clientes.h"

#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"

namespace standin::clientes {

// Reads every movement of the business for one customer, and gives 0 when there are none.
int64_t saldo(const Almacen &almacen, const std::string &clienteId) {
    int64_t total = 0;
    for (const Json &m : almacen.todos(kTipoMovimiento))
        if (texto(m, "cliente_id") == clienteId) total += m.at("monto").get<int64_t>();
    return total;
}

// One pass for all customers. The map holds whoever has a movement, even if the sum is zero or
// negative. A customer without movements is absent and should be taken as 0.
std::map<std::string, int64_t> saldos(const Almacen &almacen) {
    std::map<std::string, int64_t> out;
    for (const Json &m : almacen.todos(kTipoMovimiento)) out[texto(m, "cliente_id")] += m.at("monto").get<int64_t>();
    return out;
}

// Suits a single customer. For a list, call saldos() once and use the overload that takes the
// balance, which avoids a full scan per customer.
Json publico(const Almacen &almacen, const Json &cliente) { return publico(cliente, saldo(almacen, cliente.at("id"))); }

Json publico(const Json &cliente, int64_t saldo) {
    Json out = cliente;
    out["saldo_cuenta_corriente"] = saldo;
    return out;
}

// The sign comes from the caller and `tipo` does not affect it, unlike withdrawals in the
// register. A charge of 5000 followed by -2000 leaves a balance of 3000.
void moverCuenta(Almacen &almacen, const std::string &clienteId, const std::string &tipo, int64_t monto,
                 const std::optional<std::string> &nota, const Json &usuario, tiempo::Instante cuando) {
    almacen.guardar(kTipoMovimiento, Json{{"id", secretos::uuid()},
                                          {"cliente_id", clienteId},
                                          {"tipo", tipo},
                                          {"monto", monto},
                                          {"nota", nota ? Json(*nota) : Json()},
                                          {"usuario", usuario.is_null() ? Json() : usuarios::firma(usuario)},
                                          {"created_at", tiempo::iso(cuando)}});
}

Json movimientos(const Almacen &almacen, const std::string &clienteId, int64_t pagina) {
    std::vector<Json> lista;
    for (Json &m : almacen.todos(kTipoMovimiento))
        if (texto(m, "cliente_id") == clienteId) lista.push_back(std::move(m));
    // Sorting must come before paging, or each page of 20 would be ordered only within itself.
    listas::masNuevosPrimero(lista);
    return listas::pagina(std::move(lista), pagina, 20);
}

} // namespace standin::clientes
