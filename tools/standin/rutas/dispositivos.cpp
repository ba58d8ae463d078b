// The register terminals: every device that opened a register, its state, and the remote close
// of its open register.
#include "core/almacen.h"
#include "core/validacion.h"
#include "negocio/caja.h"

#include <map>

namespace standin::dispositivos {

// Written only by desactivar and reactivar. A device without such a record is listed with a null
// desactivado_at, the same as one that was reactivated.
const std::string kTipoDispositivo = "dispositivo"; // {"id", "desactivado_at"}

// The device as the service lists it, from its register periods.
Json terminal(const Almacen &almacen, const std::string &id, const std::vector<const Json *> &periodos) {
    // Both start empty, which stands for "not set yet". The periods may come in any order, since
    // the loop keeps the lowest and highest times.
    std::string primera, ultima;
    Json nombre;
    for (const Json *c : periodos) {
        const std::string abierta = texto(*c, "created_at");
        const std::string cerrada = texto(*c, "cerrada_at");
        if (primera.empty() || abierta < primera) primera = abierta;
        if (abierta > ultima) ultima = abierta;
        // An open period has no closing time and cannot raise the maximum. With periods 09:00 to
        // 13:00 and 14:00 still open, the first time is 09:00 and the last 14:00; once the second
        // closes at 20:00, the last becomes 20:00.
        if (cerrada > ultima) ultima = cerrada;
        // The last period that carries a name decides it; with none, the name stays null.
        if (!texto(*c, "nombre_dispositivo").empty()) nombre = c->at("nombre_dispositivo");
    }
    const auto estado = almacen.leer(kTipoDispositivo, id);
    const auto abierta = caja::abiertaDe(almacen, id);
    Json d{{"id", id},
           {"nombre", nombre},
           {"primera_vez_at", primera},
           {"ultima_vez_at", ultima},
           {"desactivado_at", estado ? estado->value("desactivado_at", Json()) : Json()},
           {"tiene_caja_abierta", abierta.has_value()}};
    // The key caja_abierta is present only while a register is open; clients can rely on
    // tiene_caja_abierta in both cases.
    if (abierta) d["caja_abierta"] = {{"abierta_at", abierta->at("created_at")}, {"resumen", caja::resumen(almacen, *abierta)}};
    return d;
}

// The result points into `periodos` and copies nothing, so that vector must outlive the map and
// must not be changed meanwhile. Being a map, it also makes listar return the devices ordered by
// id.
std::map<std::string, std::vector<const Json *>> porDispositivo(const std::vector<Json> &periodos) {
    std::map<std::string, std::vector<const Json *>> out;
    for (const Json &c : periodos) out[texto(c, "device_id")].push_back(&c);
    return out;
}

Respuesta listar(const Peticion &, Almacen &almacen) {
    const std::vector<Json> periodos = almacen.todos(caja::kTipo);
    Json lista = Json::array();
    for (const auto &[id, suyos] : porDispositivo(periodos)) lista.push_back(terminal(almacen, id, suyos));
    return Respuesta::json(lista);
}

// A device counts as known once it has at least one register period. The check keeps desactivar
// and reactivar from storing records for ids that never opened a register.
void exigirConocido(const Almacen &almacen, const std::string &id) {
    for (const Json &c : almacen.todos(caja::kTipo))
        if (texto(c, "device_id") == id) return;
    throw noEncontrado("El dispositivo no existe.");
}

Respuesta desactivar(const Peticion &p, Almacen &almacen) {
    exigirConocido(almacen, p.param(0));
    almacen.guardar(kTipoDispositivo, {{"id", p.param(0)}, {"desactivado_at", tiempo::iso(tiempo::ahora())}});
    return Respuesta::json({{"ok", true}});
}

Respuesta reactivar(const Peticion &p, Almacen &almacen) {
    exigirConocido(almacen, p.param(0));
    // Reactivating stores a null date and does not delete the record.
    almacen.guardar(kTipoDispositivo, {{"id", p.param(0)}, {"desactivado_at", nullptr}});
    return Respuesta::json({{"ok", true}});
}

Respuesta cerrarCaja(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const int64_t declarado = v.entero("monto_final_declarado", 0);
    v.terminar();
    // No separate check for an unknown device is needed: it has no open register either and gets
    // the same conflict.
    const auto abierta = caja::abiertaDe(almacen, p.param(0));
    if (!abierta) throw conflicto("Ese dispositivo no tiene una caja abierta.");
    // The answer is built from what caja::cerrar returns, because `abierta` is still the register
    // as it was before closing.
    const Json cerrada = caja::cerrar(almacen, *abierta, declarado, tiempo::ahora());
    return Respuesta::json(caja::publica(almacen, cerrada));
}

STANDIN_RUTAS(dispositivos) {
    rutas.get("/dispositivos", listar, Acceso::admin);
    rutas.post("/dispositivos/:id/desactivar", desactivar, Acceso::admin);
    rutas.post("/dispositivos/:id/reactivar", reactivar, Acceso::admin);
    rutas.post("/dispositivos/:id/cerrar-caja", cerrarCaja, Acceso::admin);
}

} // namespace standin::dispositivos
