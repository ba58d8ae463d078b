#pragma once

// Customers (members are customers too) and their current accounts.

#include "core/rutas.h"
#include "core/tiempo.h"

#include <map>
#include <optional>

namespace standin {
class Almacen;
}

namespace standin::clientes {

inline const std::string kTipo = "cliente";
inline const std::string kTipoMovimiento = "cc_movimiento";

int64_t saldo(const Almacen &almacen, const std::string &clienteId); // what the customer owes
std::map<std::string, int64_t> saldos(const Almacen &almacen);        // of every customer who owes
// The customer as the service answers it, with its balance.
Json publico(const Almacen &almacen, const Json &cliente);
Json publico(const Json &cliente, int64_t saldo);
// Records a current-account movement: positive raises the debt, negative lowers it.
void moverCuenta(Almacen &almacen, const std::string &clienteId, const std::string &tipo, int64_t monto,
                 const std::optional<std::string> &nota, const Json &usuario, tiempo::Instante cuando);
// The movements of one customer, newest first, as a paged envelope.
Json movimientos(const Almacen &almacen, const std::string &clienteId, int64_t pagina);

} // namespace standin::clientes
