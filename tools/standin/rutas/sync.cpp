// Synchronisation: the changes since a server time, and the push of article changes.
#include "core/almacen.h"
#include "core/validacion.h"
#include "negocio/articulos.h"
#include "negocio/caja.h"
#include "negocio/clientes.h"
#include "negocio/ventas.h"

namespace standin::sync {

// Lets a device copy the server's data and send back article edits. A pull without "since" gives
// everything, and one with it only what changed from that time; these helpers pick the fields of
// each cash session and sale, and fields a record may lack go out as null. The answer carries the
// server's time, which can serve as the next "since". A push checks its body first, then applies
// the article changes one by one.
Json cajaParaPull(const Json &c) {
    return Json{{"id", c.at("id")},
                {"monto_inicial", c.at("monto_inicial")},
                {"monto_final_declarado", c.value("monto_final_declarado", Json())},
                {"monto_final_calculado", c.value("monto_final_calculado", Json())},
                {"diferencia", c.value("diferencia", Json())},
                {"estado", c.at("estado")},
                {"device_id", c.at("device_id")},
                {"nombre_dispositivo", c.value("nombre_dispositivo", Json())},
                {"created_at", c.at("created_at")},
                {"cerrada_at", c.value("cerrada_at", Json())}};
}

// The sale goes without its lines, which pull sends in a separate list, venta_items.
Json ventaParaPull(const Json &v) {
    return Json{{"id", v.at("id")},
                {"numero", v.at("numero")},
                {"cliente_id", v.value("cliente_id", Json())},
                {"forma_pago", v.at("forma_pago")},
                {"tipo_comprobante", v.at("tipo_comprobante")},
                {"estado", v.at("estado")},
                {"subtotal", v.at("subtotal")},
                {"descuento", v.at("descuento")},
                {"total", v.at("total")},
                {"device_id", v.value("device_id", Json())},
                {"created_at", v.at("created_at")}};
}

Respuesta pull(const Peticion &p, Almacen &almacen) {
    // The time is taken before any data is read. A change saved while the lists are being built is
    // then later than this time, so a client that sends it back as "since" gets that change; taken
    // at the end, it could be missed.
    const std::string serverTime = tiempo::iso(tiempo::ahora());
    std::string desde;
    if (const auto since = p.query("since")) {
        const auto t = tiempo::leerIso(*since);
        if (!t) throw invalido("since", "El campo since debe ser una fecha y hora ISO 8601.");
        // Writes the time again in the form tiempo::iso gives, whichever ISO form the caller used.
        desde = tiempo::iso(*t);
    }
    // An empty `desde` means no "since" was sent, and so a full copy of the type.
    auto lista = [&](const std::string &tipo) { return desde.empty() ? almacen.todos(tipo) : almacen.cambiadosDesde(tipo, desde); };
    Json articulos = Json::array(), clientes = Json::array(), cajas = Json::array(), movimientos = Json::array(),
         ventas = Json::array(), items = Json::array();
    for (Json &a : lista(articulos::kTipo)) articulos.push_back(std::move(a));
    // The balances are fetched once for all clients instead of one by one; a client with no entry
    // has a balance of 0.
    const auto saldos = clientes::saldos(almacen);
    for (const Json &c : lista(clientes::kTipo)) {
        const auto saldo = saldos.find(c.at("id"));
        clientes.push_back(clientes::publico(c, saldo == saldos.end() ? 0 : saldo->second));
    }
    for (const Json &c : lista(caja::kTipo)) cajas.push_back(cajaParaPull(c));
    for (Json &m : lista(caja::kTipoMovimiento)) movimientos.push_back(std::move(m));
    for (const Json &v : lista(ventas::kTipo)) {
        ventas.push_back(ventaParaPull(v));
        // Lines have no change time of their own here: when a sale is in the list, all its lines
        // go with it, each carrying the sale's id as venta_id.
        for (const Json &i : v.at("items"))
            items.push_back(Json{{"id", i.at("id")},
                                 {"venta_id", v.at("id")},
                                 {"articulo_id", i.at("articulo_id")},
                                 {"cantidad", i.at("cantidad")},
                                 {"precio_unitario", i.at("precio_unitario")},
                                 {"subtotal", i.at("subtotal")}});
    }
    return Respuesta::json(Json{{"server_time", serverTime},
                                {"changes",
                                 Json{{"articulos", articulos},
                                      {"clientes", clientes},
                                      {"cajas", cajas},
                                      {"caja_movimientos", movimientos},
                                      {"ventas", ventas},
                                      {"venta_items", items}}}});
}

// Article changes kept by an older version of the application: each one carries the article's
// "id" and the fields that changed; applying one twice changes nothing more.
Respuesta push(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    v.texto("device_id");
    // The test with contains must come first, because [] on a constant object needs the key to
    // exist. The pointer may still be null until terminar stops the request for the error added
    // below.
    const Json *cambios = p.cuerpo.is_object() && p.cuerpo.contains("changes") ? &p.cuerpo["changes"] : nullptr;
    if (!cambios || !cambios->is_object()) v.error("changes", "El campo changes debe ser un objeto.");
    v.terminar();
    // Only these fields can be changed by a push. Other keys in a change, such as "version", are
    // ignored without an error.
    static const char *const editables[] = {"descripcion", "codigo_barras", "codigo_interno", "marca", "rubro",
                                            "imagen_url",  "precio_costo",  "precio_venta",   "precio_promocional",
                                            "promocion_desde", "promocion_hasta", "activo"};
    int64_t aceptados = 0;
    const Json lista = cambios->value("articulos", Json::array());
    for (size_t i = 0; i < lista.size(); ++i) {
        const Json &cambio = lista[i];
        // The position goes into the field name, so the caller can tell which change failed: the
        // third one is "changes.articulos.2.id".
        if (!cambio.is_object() || !cambio.contains("id") || !cambio["id"].is_string())
            throw invalido("changes.articulos." + std::to_string(i) + ".id", "Cada cambio debe llevar el id del artículo.");
        auto articulo = almacen.leer(articulos::kTipo, cambio["id"]);
        if (!articulo) throw invalido("changes.articulos." + std::to_string(i) + ".id", "El artículo no existe.");
        // A key that is absent leaves the field alone, while one sent as null stores null; that is
        // how a promotional price is removed.
        for (const char *clave : editables)
            if (cambio.contains(clave)) (*articulo)[clave] = cambio[clave];
        (*articulo)["version"] = articulo->value("version", int64_t(1)) + 1;
        almacen.guardar(articulos::kTipo, *articulo);
        ++aceptados;
    }
    return Respuesta::json(Json{{"aceptados", aceptados}, {"server_time", tiempo::iso(tiempo::ahora())}});
}

STANDIN_RUTAS(sync) {
    rutas.get("/sync/pull", pull);
    rutas.post("/sync/push", push);
}

} // namespace standin::sync
