// Suppliers: search, one supplier, create and edit, the account owed to them and its payments.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/una_vez.h"
#include "core/validacion.h"
#include "negocio/caja.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"

namespace standin::proveedores {

// Keeps suppliers as JSON records and their account as separate signed movements; the balance is
// not stored but summed from those movements each time it is asked for. Handlers that take an id
// load the supplier first, so an unknown id fails before anything is listed or written. Create and
// edit share one form reader and save only after it returns. A payment adds a negative movement
// and, when it is in cash, also a withdrawal in the register open on that device.
const std::string kTipo = "proveedor";
const std::string kTipoMovimiento = "cc_proveedor_movimiento";

Json proveedorOFallar(const Almacen &almacen, const std::string &id) {
    return almacen.leerOFallar(kTipo, id, "El proveedor no existe.");
}

// Adds the signed amounts, so a movement of 10000 and a payment of 4000, stored as -4000, leave
// 6000. A supplier without movements gives 0.
int64_t saldo(const Almacen &almacen, const std::string &id) {
    int64_t total = 0;
    for (const Json &m : almacen.todos(kTipoMovimiento))
        if (m.at("proveedor_id") == id) total += m.at("monto").get<int64_t>();
    return total;
}

Respuesta listar(const Peticion &p, Almacen &almacen) {
    std::vector<Json> lista;
    for (Json &s : almacen.todos(kTipo))
        if (listas::coincide(s, p, {"nombre", "cuit", "contacto", "email"})) lista.push_back(std::move(s));
    // Names compare character by character, so capitals sort before lower case; equal names keep
    // the order they were read in.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Json &a, const Json &b) { return texto(a, "nombre") < texto(b, "nombre"); });
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 30));
}

Respuesta ver(const Peticion &p, Almacen &almacen) { return Respuesta::json(proveedorOFallar(almacen, p.param(0))); }

// Fills the supplier in place. The optional fields are written before v.terminar() can reject the
// form, so callers must not save the object unless this returns.
void leerFormulario(const Json &cuerpo, Json &proveedor) {
    Validacion v(cuerpo);
    const std::string nombre = v.texto("nombre");
    for (const char *clave : {"cuit", "contacto", "direccion", "telefono", "email"}) {
        const auto t = v.textoOpcional(clave);
        // A field that was not sent becomes null, on edits too: leaving out "telefono" clears the
        // stored number.
        proveedor[clave] = t ? Json(*t) : Json();
    }
    if (proveedor["email"].is_string() && proveedor["email"].get<std::string>().find('@') == std::string::npos)
        v.error("email", "Escribí un correo válido.");
    const auto activo = v.booleanoOpcional("activo");
    v.terminar();
    proveedor["nombre"] = nombre;
    // The sent value wins, then the one already in the record, then true. Editing an inactive
    // supplier without sending "activo" leaves it inactive.
    proveedor["activo"] = activo.value_or(proveedor.value("activo", true));
}

Respuesta crear(const Peticion &p, Almacen &almacen) {
    Json proveedor{{"id", secretos::uuid()}, {"activo", true}};
    leerFormulario(p.cuerpo, proveedor);
    almacen.guardar(kTipo, proveedor);
    return Respuesta::json(proveedor, 201);
}

Respuesta actualizar(const Peticion &p, Almacen &almacen) {
    // Starting from the stored record keeps its id and the current "activo" for the form reader to
    // fall back on.
    Json proveedor = proveedorOFallar(almacen, p.param(0));
    leerFormulario(p.cuerpo, proveedor);
    almacen.guardar(kTipo, proveedor);
    return Respuesta::json(proveedor);
}

Respuesta cuentaCorriente(const Peticion &p, Almacen &almacen) {
    // Called only for its failure; without it an unknown id would answer with an empty account and
    // a balance of 0.
    proveedorOFallar(almacen, p.param(0));
    std::vector<Json> lista;
    for (Json &m : almacen.todos(kTipoMovimiento))
        if (m.at("proveedor_id") == p.param(0)) lista.push_back(std::move(m));
    listas::masNuevosPrimero(lista);
    // The balance covers the whole account, not the page shown: with 25 movements the first page
    // holds 20 and the balance adds all 25.
    return Respuesta::json(Json{{"saldo", saldo(almacen, p.param(0))},
                                {"movimientos", listas::pagina(std::move(lista), listas::paginaPedida(p), 20)}});
}

Respuesta registrarPago(const Peticion &p, Almacen &almacen) {
    const Json proveedor = proveedorOFallar(almacen, p.param(0));
    const auto [monto, forma, nota, deviceId] = caja::leerPago(p.cuerpo);
    // One instant for both the account movement and the register withdrawal, so their times agree.
    const auto ahora = tiempo::ahora();
    // The sign is turned here: a payment of 4000 is saved as -4000 and lowers the balance, while
    // the register below receives 4000 as a "retiro". With no open register on the device, the
    // account movement still stands alone.
    almacen.guardar(kTipoMovimiento, Json{{"id", secretos::uuid()},
                                          {"proveedor_id", p.param(0)},
                                          {"tipo", "pago"},
                                          {"monto", -monto},
                                          {"nota", nota ? Json(*nota) : Json()},
                                          {"usuario", usuarios::firma(p.usuario)},
                                          {"created_at", tiempo::iso(ahora)}});
    // Cash paid out of this device's open register.
    if (forma == "efectivo")
        if (const auto abierta = caja::abiertaDe(almacen, deviceId))
            caja::registrarMovimiento(almacen, *abierta, secretos::uuid(), "retiro", monto, forma,
                                      "Pago a " + proveedor.at("nombre").get<std::string>(), p.usuario, ahora);
    return Respuesta::json(Json{{"saldo", saldo(almacen, p.param(0))}}, 201);
}

Respuesta compras(const Peticion &p, Almacen &almacen) {
    proveedorOFallar(almacen, p.param(0));
    std::vector<Json> lista;
    // The default of null covers purchases without a supplier, which then never equal the id.
    for (Json &c : almacen.todos("compra"))
        if (c.value("proveedor_id", Json()) == p.param(0)) lista.push_back(std::move(c));
    listas::masNuevosPrimero(lista);
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 20));
}

STANDIN_RUTAS(proveedores) {
    rutas.get("/proveedores", listar);
    rutas.post("/proveedores", usuarios::conPermiso("modificar_proveedores", crear));
    rutas.get("/proveedores/:id", ver);
    rutas.put("/proveedores/:id", usuarios::conPermiso("modificar_proveedores", actualizar));
    rutas.get("/proveedores/:id/cuenta-corriente", cuentaCorriente);
    rutas.post("/proveedores/:id/pagos", usuarios::conPermiso("modificar_proveedores", unaVezPorId(registrarPago)));
    rutas.get("/proveedores/:id/compras", compras);
}

} // namespace standin::proveedores
