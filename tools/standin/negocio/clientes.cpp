#include "negocio/clientes.h"

#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"

namespace standin::clientes {

int64_t saldo(const Almacen &almacen, const std::string &clienteId) {
    int64_t total = 0;
    for (const Json &m : almacen.todos(kTipoMovimiento))
        if (texto(m, "cliente_id") == clienteId) total += m.at("monto").get<int64_t>();
    return total;
}

Json publico(const Almacen &almacen, const Json &cliente) {
    Json out = cliente;
    out["saldo_cuenta_corriente"] = saldo(almacen, cliente.at("id"));
    return out;
}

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
    listas::masNuevosPrimero(lista);
    return listas::pagina(std::move(lista), pagina, 20);
}

} // namespace standin::clientes
