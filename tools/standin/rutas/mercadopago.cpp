// The business's Mercado Pago account and its Point terminals: a charge waits on the terminal
// and is approved after a few status reads.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"

namespace standin::mercadopago {

// Keeps the account link as a stored flag and plays out terminal charges as records, with no
// background work. Listing terminals, switching one to integrated mode and creating a charge all
// require the link, and a charge also requires its terminal to be in "PDV" mode. A new charge
// waits in "esperando"; each status read moves it one step until it is approved, unless it is
// cancelled first. The charge list then joins each charge to its sale, when it has one.
const std::string kTerminal = "point_terminal";
// The notices route reads the same records through the literal "point_cobro", so a change of this
// value has to be made there too.
const std::string kCobro = "point_cobro";
// The client id of an intent → the intent made under it.
const std::string kCobroPorIdCliente = "point_cobro_id_cliente";
// With 3, the first read of a charge answers OPEN, the second ON_TERMINAL and the third FINISHED.
constexpr int kLecturasHastaAprobar = 3;

// A flag that was never written counts as not connected.
bool conectado(const Almacen &almacen) { return almacen.meta("mp_conectado").value_or("0") == "1"; }

// Throws instead of returning a result, so handlers call it before reading the body or touching a
// record.
void exigirConexion(const Almacen &almacen) {
    if (!conectado(almacen)) throw conflicto("La cuenta de Mercado Pago no está conectada.");
}

Respuesta estado(const Peticion &, Almacen &almacen) { return Respuesta::json(Json{{"connected", conectado(almacen)}}); }

Respuesta conectar(const Peticion &, Almacen &almacen) {
    // No real account behind the stand-in: the link is made at once.
    almacen.meta("mp_conectado", "1");
    return Respuesta::json(Json{{"authorization_url", "https://www.mercadopago.com.ar/"}});
}

Respuesta desconectar(const Peticion &, Almacen &almacen) {
    // Only the flag changes. Terminals and charges stay stored, and a charge already waiting can
    // still be read through to approval, because estadoDeCobro doesn't ask for the link.
    almacen.meta("mp_conectado", "0");
    return Respuesta::vacia();
}

Respuesta terminales(const Peticion &, Almacen &almacen) {
    exigirConexion(almacen);
    Json integradas = Json::array(), otras = Json::array();
    // Each terminal lands in exactly one list; a mode other than "PDV" puts it among the others.
    for (const Json &t : almacen.todos(kTerminal))
        (t.at("operating_mode") == "PDV" ? integradas : otras).push_back(t);
    return Respuesta::json(Json{{"devices", integradas}, {"otros_dispositivos", otras}});
}

Respuesta modoIntegrado(const Peticion &p, Almacen &almacen) {
    exigirConexion(almacen);
    Json terminal = almacen.leerOFallar(kTerminal, p.param(0), "La terminal no existe.");
    // This is the value crearCobro looks for before it accepts a charge on the terminal.
    terminal["operating_mode"] = "PDV";
    almacen.guardar(kTerminal, terminal);
    return Respuesta::vacia();
}

Respuesta crearCobro(const Peticion &p, Almacen &almacen) {
    exigirConexion(almacen);
    Validacion v(p.cuerpo);
    const std::optional<std::string> idCliente = v.textoOpcional("id");
    const std::string terminal = v.texto("device_id");
    const int64_t monto = v.entero("monto", 1);
    v.terminar();
    // Asked again under the same client id: the intent already made, never a second charge.
    if (idCliente)
        if (const auto hecho = almacen.leer(kCobroPorIdCliente, *idCliente))
            return Respuesta::json(Json{{"payment_intent_id", hecho->at("cobro")}}, 200);
    const auto t = almacen.leer(kTerminal, terminal);
    if (!t || t->at("operating_mode") != "PDV") throw invalido("device_id", "La terminal no está en modo integrado.");
    const std::string id = "ord_" + secretos::token().substr(0, 24);
    // Ties the client's id to the new intent, which is what the lookup above finds when the
    // request is repeated.
    if (idCliente) almacen.guardar(kCobroPorIdCliente, Json{{"id", *idCliente}, {"cobro", id}});
    // The charge starts with no reads and no sale. Both the charge list and the notices take a
    // venta_id that is not a string to mean that no sale records it.
    almacen.guardar(kCobro, Json{{"id", id},
                                 {"monto", monto},
                                 {"estado", "esperando"},
                                 {"status", "OPEN"},
                                 {"lecturas", 0},
                                 {"terminal_id", terminal},
                                 {"mp_order_id", id},
                                 {"mp_payment_id", nullptr},
                                 {"venta_id", nullptr},
                                 {"usuario", usuarios::firma(p.usuario)},
                                 {"created_at", tiempo::iso(tiempo::ahora())}});
    return Respuesta::json(Json{{"payment_intent_id", id}}, 201);
}

Respuesta estadoDeCobro(const Peticion &p, Almacen &almacen) {
    Json cobro = almacen.leerOFallar(kCobro, p.param(0), "El cobro no existe.");
    // Only a waiting charge advances. Once approved or cancelled it is answered as stored, so
    // further reads neither revive it nor give it another payment id.
    if (cobro.at("estado") == "esperando") {
        const int lecturas = cobro.value("lecturas", 0) + 1;
        cobro["lecturas"] = lecturas;
        cobro["status"] = lecturas == 1 ? "OPEN" : "ON_TERMINAL";
        // On the approving read this overwrites the ON_TERMINAL set just above, so the client sees
        // FINISHED.
        if (lecturas >= kLecturasHastaAprobar) {
            cobro["status"] = "FINISHED";
            cobro["estado"] = "aprobado";
            // The counter is added to a fixed base and kept as text: a counter value of 7 gives
            // "10000000007".
            cobro["mp_payment_id"] = std::to_string(10000000000LL + almacen.siguiente("mp_payment"));
        }
        almacen.guardar(kCobro, cobro);
    }
    return Respuesta::json(Json{{"id", cobro.at("id")}, {"status", cobro.at("status")}});
}

Respuesta cancelarCobro(const Peticion &p, Almacen &almacen) {
    Json cobro = almacen.leerOFallar(kCobro, p.param(0), "El cobro no existe.");
    // Approval is the one state that blocks cancelling. Cancelling an already cancelled charge
    // just writes the same values again.
    if (cobro.at("estado") == "aprobado") throw conflicto("El cobro ya fue aprobado.");
    cobro["estado"] = "cancelado";
    cobro["status"] = "CANCELED";
    almacen.guardar(kCobro, cobro);
    return Respuesta::vacia();
}

Respuesta cobros(const Peticion &p, Almacen &almacen) {
    const auto estado = p.query("estado");
    const bool sinVenta = p.query("sin_venta").value_or("") == "1";
    std::vector<Json> lista;
    for (const Json &c : almacen.todos(kCobro)) {
        if (estado && c.at("estado") != *estado) continue;
        // Both filters run before paging, so pages are cut from the matching charges alone.
        if (sinVenta && c.value("venta_id", Json()).is_string()) continue;
        Json venta;
        // The sale stays null when the charge has none or when its id no longer finds a record, so
        // the charge is listed in either case.
        if (c.value("venta_id", Json()).is_string())
            if (const auto v = almacen.leer("venta", c.at("venta_id")))
                venta = Json{{"id", v->at("id")}, {"numero", v->at("numero")}, {"estado", v->at("estado")}};
        lista.push_back(Json{{"id", c.at("id")},
                             {"monto", c.at("monto")},
                             {"estado", c.at("estado")},
                             {"created_at", c.at("created_at")},
                             {"venta", venta},
                             {"usuario", c.value("usuario", Json())},
                             {"mp_payment_id", c.value("mp_payment_id", Json())},
                             {"terminal_id", c.at("terminal_id")},
                             {"mp_order_id", c.value("mp_order_id", Json())}});
    }
    // Sorting has to come before the page is cut, or each page would follow the store's order.
    listas::masNuevosPrimero(lista);
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 20));
}

STANDIN_RUTAS(mercadopago) {
    rutas.get("/tenant/mercadopago/status", estado);
    rutas.post("/tenant/mercadopago/connect", conectar, Acceso::admin);
    rutas.post("/tenant/mercadopago/disconnect", desconectar, Acceso::admin);
    rutas.get("/tenant/mercadopago/devices", terminales);
    rutas.post("/tenant/mercadopago/devices/:id/modo-integrado", modoIntegrado);
    rutas.post("/tenant/mercadopago/payment-intent", crearCobro);
    rutas.get("/tenant/mercadopago/payment-intent/:id", estadoDeCobro);
    rutas.del("/tenant/mercadopago/payment-intent/:id", cancelarCobro);
    rutas.get("/tenant/mercadopago/cobros", cobros);
}

} // namespace standin::mercadopago
