// Quotes: priced from the articles (or at the price the form sets), numbered, with their expiry,
// a public link for the customer, the customer's answer, void, duplicate and conversion to a
// sale. The customer's side of the link is not served: POST /__demo/presupuestos/:id/respuesta
// records a visit or an answer in its place.
#include "core/almacen.h"
#include "core/codificacion.h"
#include "core/secretos.h"
#include "core/una_vez.h"
#include "core/validacion.h"
#include "negocio/articulos.h"
#include "negocio/clientes.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"
#include "negocio/ventas.h"

#include <cmath>

namespace standin::rutas_presupuestos {

// Stores each quote as one record whose prices and totals are fixed when it is written, and
// answers with a fuller copy built on each read. Creating, updating and duplicating share
// leerCuerpo, so the three validate and price alike. Updating, voiding, linking and converting
// start from vigente(), which refuses a quote already voided or converted; no handler leads back
// from those states. The customer's answer is kept in its own fields, apart from estado.
const std::string kTipo = "presupuesto";

// Gives an explicit null for a missing value, so the key is still written and an update clears
// what was there before.
Json nulo(const std::optional<std::string> &s) { return s ? Json(*s) : Json(); }

// The lines as asked: article lines priced at the article's price in force unless a price is
// given; lines without article keep their description and need a price.
Json lineasPedidas(Almacen &almacen, Validacion &v) {
    const Json &items = v.lista("items");
    if (items.empty()) v.error("items", "Agregá al menos un artículo.");
    Json lineas = Json::array();
    // A bad line is recorded under its own index and skipped, and the loop goes on, so the errors
    // of all lines are gathered in one pass.
    for (size_t n = 0; n < items.size(); ++n) {
        const std::string campo = "items." + std::to_string(n) + ".";
        const Json &item = items[n];
        if (!item.is_object()) {
            v.error(campo + "articulo_id", "Línea inválida.");
            continue;
        }
        const auto cantidad = item.find("cantidad");
        // The order matters: the quantity is read as an integer only after it is known to exist
        // and to be one.
        if (cantidad == item.end() || !cantidad->is_number_integer() || cantidad->get<int64_t>() < 1) {
            v.error(campo + "cantidad", "La cantidad tiene que ser 1 o más.");
            continue;
        }
        std::optional<int64_t> precio;
        // A null price means the same as no price. Zero is a valid price, and since it fills the
        // optional it wins over the article's own.
        if (const auto p = item.find("precio_unitario"); p != item.end() && !p->is_null()) {
            if (!p->is_number_integer() || p->get<int64_t>() < 0) {
                v.error(campo + "precio_unitario", "Revisá el precio.");
                continue;
            }
            precio = p->get<int64_t>();
        }
        Json linea{{"cantidad", *cantidad}};
        // Whatever is not a string here, null or absent included, makes this a free line that must
        // bring its own description and price.
        if (item.value("articulo_id", Json()).is_string()) {
            const auto articulo = almacen.leer(articulos::kTipo, item.at("articulo_id").get<std::string>());
            if (!articulo) {
                v.error(campo + "articulo_id", "El artículo no existe.");
                continue;
            }
            linea["articulo_id"] = articulo->at("id");
            // The description is copied from the article, and one sent with the line is ignored.
            // As a copy, it stays as quoted if the article is renamed later.
            linea["descripcion"] = articulo->at("descripcion");
            linea["precio_unitario"] = precio.value_or(articulos::precioVigente(*articulo, tiempo::ahora()));
        } else {
            const std::string descripcion = item.value("descripcion", Json()).is_string() ? texto(item, "descripcion") : "";
            if (descripcion.empty() || !precio) {
                v.error(campo + "articulo_id", "Falta el artículo.");
                continue;
            }
            linea["articulo_id"] = nullptr;
            linea["descripcion"] = descripcion;
            linea["precio_unitario"] = *precio;
        }
        // Worked in integers: 3 units at 1500 give 4500.
        linea["subtotal"] = linea["precio_unitario"].get<int64_t>() * cantidad->get<int64_t>();
        lineas.push_back(std::move(linea));
    }
    return lineas;
}

// Reads the quote body into `presupuesto` (new or kept), with its totals and expiry.
void leerCuerpo(Almacen &almacen, const Json &cuerpo, Json &presupuesto) {
    Validacion v(cuerpo);
    const auto clienteId = v.textoOpcional("cliente_id");
    if (clienteId && !almacen.leer(clientes::kTipo, *clienteId)) v.error("cliente_id", "El cliente no existe.");
    const auto dias = v.enteroOpcional("dias_validez", 1, 365);
    const auto observaciones = v.textoOpcional("observaciones");
    // An out-of-range percentage is brought to the nearest limit, not rejected: 150 becomes 100
    // and -5 becomes 0. That keeps the discount between zero and the subtotal.
    const double porcentaje = std::clamp(v.numeroOpcional("descuento_porcentaje").value_or(0.0), 0.0, 100.0);
    Json lineas = lineasPedidas(almacen, v);
    // Validation ends before the first write to the quote, so an update that fails here leaves the
    // caller's copy as it was.
    v.terminar();
    int64_t subtotal = 0;
    for (const Json &l : lineas) subtotal += l.at("subtotal").get<int64_t>();
    // The discount is rounded to a whole amount, halves away from zero: 10% of 4505 is 450.5,
    // stored as 451, which leaves a total of 4054.
    const int64_t descuento = std::llround(static_cast<double>(subtotal) * porcentaje / 100.0);
    presupuesto["cliente_id"] = nulo(clienteId);
    presupuesto["dias_validez"] = dias ? Json(*dias) : Json();
    // The expiry counts from today and not from the creation date, so saving an old quote again
    // with the same dias_validez extends it. Without that field the quote has no expiry.
    presupuesto["valido_hasta"] =
        dias ? Json(tiempo::fecha(tiempo::hoy() + std::chrono::days(*dias))) : Json();
    presupuesto["observaciones"] = nulo(observaciones);
    presupuesto["descuento_porcentaje"] = porcentaje;
    presupuesto["items"] = std::move(lineas);
    presupuesto["subtotal"] = subtotal;
    presupuesto["descuento"] = descuento;
    presupuesto["total"] = subtotal - descuento;
}

// Sets the fields leerCuerpo never writes, so id, number, seller and creation time survive later
// updates.
Json nuevo(Almacen &almacen, const Json &usuario) {
    return Json{{"id", secretos::uuid()},          {"numero", almacen.siguiente(kTipo)},
                {"estado", "vigente"},             {"vendedor", usuarios::firma(usuario)},
                {"created_at", tiempo::iso(tiempo::ahora())}};
}

// The quote as the service answers it.
Json publico(const Almacen &almacen, const Json &p) {
    // Works on a copy: the fields added here are for the answer and must not be stored back.
    Json out = p;
    Json cliente;
    // The customer is looked up on each read, so the answer shows the present name and phone. It
    // is null when the quote names nobody or the record is gone.
    if (p.value("cliente_id", Json()).is_string())
        if (const auto c = almacen.leer(clientes::kTipo, p.at("cliente_id")))
            cliente = Json{{"id", c->at("id")}, {"nombre", c->at("nombre")}, {"telefono", c->value("telefono", Json())},
                           {"dni_cuit", c->value("dni_cuit", Json())}, {"direccion", c->value("direccion", Json())}};
    out["cliente"] = cliente;
    out["vendedor"] = Json{{"name", p.at("vendedor").value("name", Json())}};
    // Built from the description saved in the line, so it needs no article lookup and still works
    // if the article no longer exists.
    for (Json &item : out["items"])
        item["articulo"] = item.at("articulo_id").is_string() ? Json{{"descripcion", item.at("descripcion")}} : Json();
    const auto hasta = p.value("valido_hasta", Json()).is_string() ? tiempo::leerFecha(texto(p, "valido_hasta"))
                                                                    : std::nullopt;
    // The last day is still valid: a quote with valido_hasta today is not expired, and one dated
    // yesterday is. This is computed on reading and never changes estado.
    out["vencido"] = hasta && *hasta < tiempo::hoy();
    const Json negocio = usuarios::negocio(almacen);
    out["comercio"] = Json{{"nombre_comercio", negocio.at("nombre_comercio")},
                           {"cuit", negocio.value("cuit", Json())},
                           {"direccion", negocio.value("direccion", Json())},
                           {"telefono_contacto", negocio.value("telefono_contacto", Json())},
                           {"email_contacto", negocio.value("email_contacto", Json())},
                           {"logo_url", negocio.value("logo_url", Json())},
                           {"condicion_iva", negocio.value("condicion_iva", Json())}};
    // The token is not given as a field of its own; enlace holds the full link once one has been
    // made.
    out.erase("token");
    // A new quote lacks these keys until something happens to it. Filling them with null gives
    // each answer the same shape.
    for (const char *clave : {"enlace", "visto_at", "respuesta", "respondido_at", "respuesta_comentario",
                              "motivo_anulacion", "venta_id", "anulado_at"})
        if (!out.contains(clave)) out[clave] = nullptr;
    return out;
}

// Goes by the stored estado alone; the expiry date plays no part. The result is a copy, so callers
// have to store their changes.
Json vigente(Almacen &almacen, const std::string &id) {
    Json p = almacen.leerOFallar(kTipo, id, "El presupuesto no existe.");
    if (texto(p, "estado") != "vigente") throw conflicto("El presupuesto ya no está vigente.");
    return p;
}

Respuesta listar(const Peticion &p, Almacen &almacen) {
    std::vector<Json> lista;
    for (const Json &pr : almacen.todos(kTipo)) lista.push_back(publico(almacen, pr));
    listas::masNuevosPrimero(lista);
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 20));
}

Respuesta ver(const Peticion &p, Almacen &almacen) {
    return Respuesta::json(publico(almacen, almacen.leerOFallar(kTipo, p.param(0), "El presupuesto no existe.")));
}

Respuesta crear(const Peticion &p, Almacen &almacen) {
    Json presupuesto = nuevo(almacen, p.usuario);
    leerCuerpo(almacen, p.cuerpo, presupuesto);
    almacen.guardar(kTipo, presupuesto);
    return Respuesta::json(publico(almacen, presupuesto), 201);
}

Respuesta actualizar(const Peticion &p, Almacen &almacen) {
    Json presupuesto = vigente(almacen, p.param(0));
    // The answer was given to these lines and this total, so changing them afterwards would leave
    // it attached to a different offer.
    if (!presupuesto.value("respuesta", Json()).is_null())
        throw conflicto("El cliente ya respondió este presupuesto; duplicalo para cambiarlo.");
    leerCuerpo(almacen, p.cuerpo, presupuesto);
    almacen.guardar(kTipo, presupuesto);
    return Respuesta::json(publico(almacen, presupuesto));
}

Respuesta anular(const Peticion &p, Almacen &almacen) {
    Json presupuesto = vigente(almacen, p.param(0));
    Validacion v(p.cuerpo);
    const std::string motivo = v.texto("motivo");
    v.terminar();
    presupuesto["estado"] = "anulado";
    presupuesto["motivo_anulacion"] = motivo;
    presupuesto["anulado_at"] = tiempo::iso(tiempo::ahora());
    almacen.guardar(kTipo, presupuesto);
    return Respuesta::json(publico(almacen, presupuesto));
}

Respuesta duplicar(const Peticion &p, Almacen &almacen) {
    // Read without vigente(), so voided and converted quotes can be duplicated too.
    const Json original = almacen.leerOFallar(kTipo, p.param(0), "El presupuesto no existe.");
    Json items = Json::array();
    for (const Json &i : original.at("items")) {
        Json item{{"articulo_id", i.at("articulo_id")}, {"cantidad", i.at("cantidad")}};
        // Article lines carry no price, so leerCuerpo prices them again: an article quoted at 1000
        // that now costs 1200 goes into the copy at 1200. Free lines need their description and
        // price, or lineasPedidas would reject them.
        if (!i.at("articulo_id").is_string()) {
            item["descripcion"] = i.at("descripcion");
            item["precio_unitario"] = i.at("precio_unitario");
        }
        items.push_back(std::move(item));
    }
    // The copy passes through the same validation as a typed quote, so it is refused if the
    // customer or one of the articles has disappeared since.
    const Json cuerpo{{"cliente_id", original.value("cliente_id", Json())},
                      {"dias_validez", original.value("dias_validez", Json())},
                      {"observaciones", original.value("observaciones", Json())},
                      {"descuento_porcentaje", original.value("descuento_porcentaje", 0.0)},
                      {"items", items}};
    Json presupuesto = nuevo(almacen, p.usuario);
    leerCuerpo(almacen, cuerpo, presupuesto);
    almacen.guardar(kTipo, presupuesto);
    return Respuesta::json(publico(almacen, presupuesto), 201);
}

Respuesta enlace(const Peticion &p, Almacen &almacen) {
    Json presupuesto = vigente(almacen, p.param(0));
    // The token is made once. Asking again gives the same link, so one already sent stays the
    // quote's link.
    if (!presupuesto.value("token", Json()).is_string()) presupuesto["token"] = secretos::token().substr(0, 24);
    const std::string enlace = "https://presupuestos.velmora.example/p/" + texto(presupuesto, "token");
    presupuesto["enlace"] = enlace;
    almacen.guardar(kTipo, presupuesto);
    const Json negocio = usuarios::negocio(almacen);
    const std::string mensaje = "Hola! Te enviamos el presupuesto #" + std::to_string(presupuesto.at("numero").get<int64_t>()) +
                                " de " + texto(negocio, "nombre_comercio") + ": " + enlace;
    // Stays empty when there is no customer or no phone on record; the WhatsApp address is then
    // built without a number, still with the message.
    std::string telefono;
    if (presupuesto.value("cliente_id", Json()).is_string())
        if (const auto c = almacen.leer(clientes::kTipo, presupuesto.at("cliente_id")))
            for (char ch : c->value("telefono", Json()).is_string() ? texto(*c, "telefono") : std::string())
                if (std::isdigit(static_cast<unsigned char>(ch))) telefono += ch;
    return Respuesta::json(
        Json{{"enlace", enlace}, {"texto", mensaje}, {"whatsapp", "https://wa.me/" + telefono + "?text=" + codificacion::url(mensaje)}});
}

Respuesta convertir(const Peticion &p, Almacen &almacen) {
    Json presupuesto = vigente(almacen, p.param(0));
    Validacion v(p.cuerpo);
    const std::string tipo = v.opcion("tipo_comprobante", {"X", "ticket", "F"});
    const std::string formaPago =
        v.opcion("forma_pago", {"efectivo", "tarjeta", "transferencia", "mercado_pago", "cuenta_corriente"});
    const std::string deviceId = v.texto("device_id");
    std::optional<Json> cliente;
    // A customer whose record is gone leaves this empty, which rules out cuenta_corriente just as
    // having no customer does.
    if (presupuesto.value("cliente_id", Json()).is_string()) cliente = almacen.leer(clientes::kTipo, presupuesto.at("cliente_id"));
    if (formaPago == "cuenta_corriente" && !cliente) v.error("forma_pago", "Para vender en cuenta corriente elegí un cliente.");
    v.terminar();
    ventas::VentaNueva nueva;
    nueva.id = secretos::uuid();
    nueva.tipoComprobante = tipo;
    nueva.formaPago = formaPago;
    nueva.deviceId = deviceId;
    nueva.cliente = cliente;
    nueva.cuando = tiempo::ahora();
    // The discount passes as the amount already rounded in the quote, not as a percentage, so it
    // isn't worked out a second time.
    nueva.descuento = presupuesto.value("descuento", int64_t(0));
    for (const Json &i : presupuesto.at("items")) {
        std::optional<Json> articulo;
        // The article stays empty for a free line or one that can't be found. Description,
        // quantity and price come from the quote, so the sale is made at the quoted price even if
        // the article's has changed.
        if (i.at("articulo_id").is_string()) articulo = almacen.leer(articulos::kTipo, i.at("articulo_id"));
        nueva.lineas.push_back(ventas::lineaDeArticulo(i.at("articulo_id"), articulo, i.at("descripcion"), i.at("cantidad"),
                                                       i.at("precio_unitario")));
    }
    // The sale is recorded first because the quote needs its id. If this throws, the lines below
    // don't run and the quote isn't marked as converted.
    const Json venta = ventas::asentar(almacen, std::move(nueva), p.usuario);
    presupuesto["estado"] = "convertido";
    presupuesto["venta_id"] = venta.at("id");
    almacen.guardar(kTipo, presupuesto);
    return Respuesta::json(ventas::publica(almacen, venta), 201);
}

// In place of the customer's page: the customer opened the link ({}), or answered ({"respuesta", "comentario"}).
Respuesta respuestaDelCliente(const Peticion &p, Almacen &almacen) {
    Json presupuesto = almacen.leerOFallar(kTipo, p.param(0), "El presupuesto no existe.");
    Validacion v(p.cuerpo);
    const auto respuesta = v.opcionOpcional("respuesta", {"aceptado", "rechazado"});
    const auto comentario = v.textoOpcional("comentario");
    v.terminar();
    const std::string ahora = tiempo::iso(tiempo::ahora());
    // Only the first visit is dated; later ones leave visto_at alone. An answer with no earlier
    // visit sets it as well.
    if (presupuesto.value("visto_at", Json()).is_null()) presupuesto["visto_at"] = ahora;
    // Without an answer only the visit is noted and a comment is dropped. A later answer replaces
    // the earlier one, and estado stays as it is, so an accepted quote can still be converted.
    if (respuesta) {
        presupuesto["respuesta"] = *respuesta;
        presupuesto["respondido_at"] = ahora;
        presupuesto["respuesta_comentario"] = nulo(comentario);
    }
    almacen.guardar(kTipo, presupuesto);
    return Respuesta::json(publico(almacen, presupuesto));
}

STANDIN_RUTAS(presupuestos) {
    rutas.get("/presupuestos", usuarios::conPermiso("consultar_ventas", listar));
    rutas.post("/presupuestos", usuarios::conPermiso("ingresar_ventas", crear));
    rutas.get("/presupuestos/:id", usuarios::conPermiso("consultar_ventas", ver));
    rutas.put("/presupuestos/:id", usuarios::conPermiso("ingresar_ventas", actualizar));
    rutas.post("/presupuestos/:id/anular", usuarios::conPermiso("ingresar_devoluciones", anular));
    rutas.post("/presupuestos/:id/duplicar", usuarios::conPermiso("ingresar_ventas", duplicar));
    rutas.post("/presupuestos/:id/enlace", enlace);
    // Conversion is wrapped by unaVezPorId because it records a sale. A second conversion of the
    // same quote is also refused by vigente(), since estado is by then "convertido".
    rutas.post("/presupuestos/:id/convertir-venta", usuarios::conPermiso("ingresar_ventas", unaVezPorId(convertir)));
    rutas.post("/__demo/presupuestos/:id/respuesta", respuestaDelCliente);
}

} // namespace standin::rutas_presupuestos
