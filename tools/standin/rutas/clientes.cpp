// Customers: search, one customer, create (also the replay of one made offline) and edit, the
// current account with its payments, figures and sales.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/una_vez.h"
#include "core/validacion.h"
#include "negocio/caja.h"
#include "negocio/clientes.h"
#include "negocio/listas.h"
#include "negocio/ventas.h"

namespace standin::rutas_clientes {

using clientes::kTipo;

// Shared lookup for the handlers that take a customer id from the path. estadisticas and
// ventasDelCliente call it only for the check and drop the result, so they depend on it not
// returning when the customer is absent.
Json clienteOFallar(const Almacen &almacen, const std::string &id) {
    return almacen.leerOFallar(kTipo, id, "El cliente no existe.");
}

Respuesta listar(const Peticion &p, Almacen &almacen) {
    std::vector<Json> lista;
    // Balances for all customers are fetched once, before the loop, instead of one clientes::saldo
    // call per customer.
    const auto saldos = clientes::saldos(almacen);
    for (const Json &c : almacen.todos(kTipo))
        if (listas::coincide(c, p, {"nombre", "dni_cuit", "dni", "email", "telefono"})) {
            // A customer with no entry in the balances map is shown with 0.
            const auto saldo = saldos.find(c.at("id"));
            lista.push_back(clientes::publico(c, saldo == saldos.end() ? 0 : saldo->second));
        }
    // The comparison is on raw strings, so "Zoe" sorts before "ana". The stable sort keeps
    // customers with equal names in store order, and sorting before the page is cut keeps the
    // order continuous from one page to the next.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Json &a, const Json &b) { return texto(a, "nombre") < texto(b, "nombre"); });
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 30));
}

Respuesta ver(const Peticion &p, Almacen &almacen) {
    return Respuesta::json(clientes::publico(almacen, clienteOFallar(almacen, p.param(0))));
}

// The fields of the create and edit body into `cliente`.
void leerFormulario(const Json &cuerpo, Json &cliente) {
    // The body stands for the whole form. On an edit too, an optional field left out goes back to
    // its default (consumidor_final, 0 or null) and does not keep the stored value; activo is the
    // exception. The callers save only after this function returns, so changes made to `cliente`
    // before the validation ends do not reach the store by themselves.
    Validacion v(cuerpo);
    const std::string nombre = v.texto("nombre");
    const std::string condicion = v.opcionOpcional("condicion_iva", {"consumidor_final", "responsable_inscripto",
                                                                     "monotributista", "exento"})
                                      .value_or("consumidor_final");
    const auto descuento = v.enteroOpcional("porcentaje_descuento", 0, 100);
    // Only a lower bound here: 0 is a real limit, while a limit left out is stored as null further
    // down.
    const auto limite = v.enteroOpcional("limite_cuenta_corriente", 0);
    const auto activo = v.booleanoOpcional("activo");
    const auto email = v.textoOpcional("email");
    if (email && email->find('@') == std::string::npos) v.error("email", "Escribí un correo válido.");
    for (const char *clave : {"dni_cuit", "direccion", "telefono", "zona"}) {
        const auto t = v.textoOpcional(clave);
        // A missing value is written as an explicit null, so the four keys exist on every customer
        // that has been through this form.
        cliente[clave] = t ? Json(*t) : Json();
    }
    v.terminar();
    cliente["nombre"] = nombre;
    cliente["condicion_iva"] = condicion;
    cliente["email"] = email ? Json(*email) : Json();
    cliente["porcentaje_descuento"] = descuento.value_or(0);
    cliente["limite_cuenta_corriente"] = limite ? Json(*limite) : Json();
    // The value comes from the body, else from the stored customer, else true. An edit that does
    // not mention activo therefore leaves a deactivated customer deactivated.
    cliente["activo"] = activo.value_or(cliente.value("activo", true));
    // Counts the saves: a new customer has no version, so it gets 0 + 1 = 1, and an edit of
    // version 3 stores 4.
    cliente["version"] = cliente.value("version", int64_t(0)) + 1;
}

// The caller may supply the id. If that customer already exists it is returned as stored, the rest
// of the body is ignored and nothing is saved, so sending the same creation twice leaves one
// customer. Only a real creation answers 201.
Respuesta crear(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    // The id is validated apart from the form, so that a repeat is answered before the other
    // fields are looked at.
    const auto id = v.textoOpcional("id");
    v.terminar();
    if (id)
        if (const auto existente = almacen.leer(kTipo, *id)) return Respuesta::json(clientes::publico(almacen, *existente));
    // id, es_socio and created_at are set only in this handler. leerFormulario does not touch
    // them, which is why they survive edits.
    Json cliente{{"id", id.value_or(secretos::uuid())}, {"activo", true}, {"es_socio", false}};
    leerFormulario(p.cuerpo, cliente);
    cliente["created_at"] = tiempo::iso(tiempo::ahora());
    almacen.guardar(kTipo, cliente);
    return Respuesta::json(clientes::publico(almacen, cliente), 201);
}

Respuesta actualizar(const Peticion &p, Almacen &almacen) {
    // Starts from the stored document, not an empty one, so that fields outside the form are kept
    // when it is saved.
    Json cliente = clienteOFallar(almacen, p.param(0));
    leerFormulario(p.cuerpo, cliente);
    almacen.guardar(kTipo, cliente);
    return Respuesta::json(clientes::publico(almacen, cliente));
}

Respuesta cuentaCorriente(const Peticion &p, Almacen &almacen) {
    const Json cliente = clienteOFallar(almacen, p.param(0));
    return Respuesta::json(Json{{"saldo", clientes::saldo(almacen, p.param(0))},
                                {"limite", cliente.value("limite_cuenta_corriente", Json())},
                                {"movimientos", clientes::movimientos(almacen, p.param(0), listas::paginaPedida(p))}});
}

// A payment has two sides: it lowers the customer's account and, if the device has an open
// register, enters that register as income whatever the form of payment. With no open register
// only the account moves.
Respuesta registrarPago(const Peticion &p, Almacen &almacen) {
    const Json cliente = clienteOFallar(almacen, p.param(0));
    const auto [monto, forma, nota, deviceId] = caja::leerPago(p.cuerpo);
    const auto ahora = tiempo::ahora();
    // The sign is turned for the account: a payment of 5000 is booked here as -5000 and in the
    // register below as 5000. Both share the same `ahora`, so their times agree.
    clientes::moverCuenta(almacen, p.param(0), "pago", -monto, nota, p.usuario, ahora);
    if (const auto abierta = caja::abiertaDe(almacen, deviceId))
        caja::registrarMovimiento(almacen, *abierta, secretos::uuid(), "ingreso", monto, forma,
                                  "Pago de cuenta corriente de " + cliente.at("nombre").get<std::string>(), p.usuario, ahora);
    // The balance is asked for after the movement, so the answer already counts this payment.
    return Respuesta::json(Json{{"saldo", clientes::saldo(almacen, p.param(0))}}, 201);
}

Respuesta estadisticas(const Peticion &p, Almacen &almacen) {
    clienteOFallar(almacen, p.param(0));
    const auto hoy = tiempo::hoy();
    const std::chrono::year_month_day ymd(hoy);
    // With today at 2024-05-17 the month starts on 2024-05-01 and the year on 2024-01-01.
    const tiempo::Dia desdeMes = std::chrono::sys_days(ymd.year() / ymd.month() / 1);
    const tiempo::Dia desdeAnio = std::chrono::sys_days(ymd.year() / std::chrono::January / 1);
    Json hoyR{{"total", 0}, {"cantidad", 0}}, mes = hoyR, anio = hoyR;
    auto sumar = [](Json &r, int64_t total) {
        r["total"] = r["total"].get<int64_t>() + total;
        r["cantidad"] = r["cantidad"].get<int64_t>() + 1;
    };
    for (const Json &v : almacen.todos(ventas::kTipo)) {
        // A sale without a customer yields null, which never equals the id, so it is skipped
        // together with the voided ones.
        if (v.value("cliente_id", Json()) != p.param(0) || texto(v, "estado") == "anulada") continue;
        const std::string creada = v.at("created_at");
        const int64_t total = v.at("total");
        // The periods are nested: a sale made today is added to all three. The dates are compared
        // as text, which needs tiempo::iso to give strings that sort in time order, in the same
        // form as created_at.
        if (creada >= tiempo::iso(tiempo::inicio(desdeAnio))) sumar(anio, total);
        if (creada >= tiempo::iso(tiempo::inicio(desdeMes))) sumar(mes, total);
        if (creada >= tiempo::iso(tiempo::inicio(hoy))) sumar(hoyR, total);
    }
    return Respuesta::json(Json{{"hoy", hoyR}, {"mes", mes}, {"anio", anio}});
}

Respuesta ventasDelCliente(const Peticion &p, Almacen &almacen) {
    clienteOFallar(almacen, p.param(0));
    std::vector<Json> lista;
    // Voided sales stay in this list, unlike in estadisticas above.
    for (const Json &v : almacen.todos(ventas::kTipo))
        if (v.value("cliente_id", Json()) == p.param(0)) lista.push_back(ventas::publica(almacen, v, false));
    listas::masNuevosPrimero(lista);
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 20));
}

STANDIN_RUTAS(clientes) {
    rutas.get("/clientes", listar);
    rutas.post("/clientes", crear);
    rutas.get("/clientes/:id", ver);
    rutas.put("/clientes/:id", actualizar);
    rutas.get("/clientes/:id/cuenta-corriente", cuentaCorriente);
    // registrarPago adds a movement on each call and has no duplicate check of its own; that is
    // left to the unaVezPorId wrapper. crear needs none because it looks up the id itself.
    rutas.post("/clientes/:id/pagos", unaVezPorId(registrarPago));
    rutas.get("/clientes/:id/estadisticas", estadisticas);
    rutas.get("/clientes/:id/ventas", ventasDelCliente);
}

} // namespace standin::rutas_clientes
