// This device's register period: open, money in and out, close, and the history.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/caja.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"

namespace standin::rutas_caja {

// Keeps a device's register period from opening to close, with money in and out between. abrir
// refuses a second open period for a device, so movimiento and cerrar can find theirs by device
// id. Requests may arrive late or twice: "ocurrida_en" carries the real moment, and a known id or
// closing moment answers what is already stored. This helper writes the closing moment into the
// period before caja::cerrar so that cerrar can recognise a repeat; without one it closes at the
// current time.
Json cerrarPeriodo(Almacen &almacen, Json periodo, int64_t declarado, const std::optional<tiempo::Instante> &ocurrida) {
    if (ocurrida) periodo["cierre_ocurrida_en"] = tiempo::iso(*ocurrida);
    return caja::cerrar(almacen, std::move(periodo), declarado, ocurrida.value_or(tiempo::ahora()));
}

Respuesta actual(const Peticion &p, Almacen &almacen) {
    const auto device = p.query("device_id");
    // An absent and an empty device id are refused alike, apart from the not-found answer for a
    // device with no open period.
    if (!device || device->empty()) throw invalido("device_id", "El campo device id es obligatorio.");
    const auto abierta = caja::abiertaDe(almacen, *device);
    if (!abierta) throw noEncontrado("No hay una caja abierta en este dispositivo.");
    return Respuesta::json(caja::publica(almacen, *abierta, true));
}

Respuesta abrir(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const auto id = v.textoOpcional("id");
    const int64_t montoInicial = v.entero("monto_inicial", 0);
    const std::string deviceId = v.texto("device_id");
    const auto nombre = v.textoOpcional("nombre_dispositivo");
    // An opening sent late keeps the moment it happened, which becomes its "created_at".
    const auto cuando = v.momentoOpcional("ocurrida_en").value_or(tiempo::ahora());
    v.terminar();
    // Must come before the check for an open period: a repeated opening would otherwise run into
    // the period it created itself and be refused.
    if (id)
        if (const auto existente = almacen.leer(caja::kTipo, *id)) return Respuesta::json(caja::publica(almacen, *existente));
    if (caja::abiertaDe(almacen, deviceId)) throw invalido("device_id", "Ya hay una caja abierta en este dispositivo.");
    const Json nueva{{"id", id.value_or(secretos::uuid())},
                     {"device_id", deviceId},
                     {"nombre_dispositivo", nombre ? Json(*nombre) : Json()},
                     {"estado", "abierta"},
                     {"monto_inicial", montoInicial},
                     {"usuario", usuarios::firma(p.usuario)},
                     {"created_at", tiempo::iso(cuando)}};
    almacen.guardar(caja::kTipo, nueva);
    return Respuesta::json(caja::publica(almacen, nueva), 201);
}

Respuesta movimiento(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const auto id = v.textoOpcional("id");
    const std::string tipo = v.opcion("tipo", {"ingreso", "retiro"});
    // The amount is at least 1 cent for both kinds; the direction comes from "tipo", so a
    // withdrawal is sent as a positive number.
    const int64_t monto = v.entero("monto", 1);
    const auto nota = v.textoOpcional("nota");
    const std::string deviceId = v.texto("device_id");
    const auto cuando = v.momentoOpcional("ocurrida_en").value_or(tiempo::ahora());
    v.terminar();
    // Looked up before the open period, so a repeated movement is still answered after the
    // register has closed.
    if (id)
        if (auto existente = almacen.leer(caja::kTipoMovimiento, *id)) return Respuesta::json(*existente);
    // The movement joins the period open when the request arrives; "ocurrida_en" sets its moment
    // but doesn't choose the period.
    const auto abierta = caja::abiertaDe(almacen, deviceId);
    if (!abierta) throw invalido("device_id", "No hay una caja abierta en este dispositivo.");
    return Respuesta::json(caja::registrarMovimiento(almacen, *abierta, id.value_or(secretos::uuid()), tipo, monto,
                                                     std::nullopt, nota, p.usuario, cuando),
                           201);
}

Respuesta cerrar(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const auto cajaId = v.textoOpcional("caja_id");
    // Zero is accepted, since a drawer can be empty at closing.
    const int64_t declarado = v.entero("monto_final_declarado", 0);
    const std::string deviceId = v.texto("device_id");
    const auto ocurrida = v.momentoOpcional("ocurrida_en");
    v.terminar();
    if (cajaId) {
        // A close that names its period closes that one only; once closed, it is answered as it is.
        const Json periodo = almacen.leerOFallar(caja::kTipo, *cajaId, "La caja no existe.");
        // The device is compared even though the period is named, so one device can't close the
        // register of another.
        if (texto(periodo, "device_id") != deviceId) throw invalido("caja_id", "La caja es de otro dispositivo.");
        // Answers the closed period without applying the newly declared amount, so a repeat can't
        // alter the first close.
        if (texto(periodo, "estado") != "abierta") return Respuesta::json(caja::publica(almacen, periodo));
        return Respuesta::json(caja::publica(almacen, cerrarPeriodo(almacen, periodo, declarado, ocurrida)));
    }
    const auto abierta = caja::abiertaDe(almacen, deviceId);
    if (!abierta) {
        // A replayed close whose first answer was lost: the same moment closed this device's
        // last period already.
        if (ocurrida)
            for (const Json &c : almacen.todos(caja::kTipo))
                if (texto(c, "device_id") == deviceId && texto(c, "cierre_ocurrida_en") == tiempo::iso(*ocurrida))
                    return Respuesta::json(caja::publica(almacen, c));
        // Reached when the request gave no moment, or when no period of this device was closed at
        // that moment.
        throw invalido("device_id", "No hay una caja abierta en este dispositivo.");
    }
    return Respuesta::json(caja::publica(almacen, cerrarPeriodo(almacen, *abierta, declarado, ocurrida)));
}

Respuesta historial(const Peticion &p, Almacen &almacen) {
    std::vector<Json> periodos;
    for (const Json &c : almacen.todos(caja::kTipo)) periodos.push_back(caja::publica(almacen, c));
    // Periods of the different devices are mixed and sorted before paging, so a page follows time
    // and not the device.
    listas::masNuevosPrimero(periodos);
    return Respuesta::json(listas::pagina(std::move(periodos), listas::paginaPedida(p), 20));
}

// Opening has its own permission, while movements and closing share another. The two reads ask for
// no permission beyond the default access.
STANDIN_RUTAS(caja) {
    rutas.get("/caja/actual", actual);
    rutas.post("/caja/abrir", usuarios::conPermiso("abrir_caja", abrir));
    rutas.post("/caja/movimiento", usuarios::conPermiso("actualizar_caja", movimiento));
    rutas.post("/caja/cerrar", usuarios::conPermiso("actualizar_caja", cerrar));
    rutas.get("/caja/historial", historial);
}

} // namespace standin::rutas_caja
