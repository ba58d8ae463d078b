// Delivery notes: list, one note, create (priced here, stock out at once), void (stock back)
// and conversion into a sale (charged then; the stock already left).
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/una_vez.h"
#include "core/validacion.h"
#include "negocio/articulos.h"
#include "negocio/documentos.h"
#include "negocio/clientes.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"
#include "negocio/ventas.h"

namespace standin::remitos {

// Runs a delivery note from "vigente" to one of two final states, "anulado" or "convertido".
// Creating it fixes the prices and takes the stock out; voiding puts back the quantities saved in
// the note; converting records a sale from the saved lines without touching stock again. Both
// exits go through the same state check, and later steps work from the note's own lines, not from
// current prices.
const std::string kTipo = "remito";

Json remitoOFallar(const Almacen &almacen, const std::string &id) {
    return almacen.leerOFallar(kTipo, id, "El remito no existe.");
}

// Guards both ways out of "vigente". Without it a second void would return the stock twice, and a
// converted note could still be voided although its goods were sold.
void exigirVigente(const Json &remito) {
    if (texto(remito, "estado") != "vigente") throw conflicto("El remito ya no está vigente.");
}

Respuesta listar(const Peticion &p, Almacen &almacen) {
    std::vector<Json> lista = almacen.todos(kTipo);
    listas::masNuevosPrimero(lista);
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 20));
}

Respuesta ver(const Peticion &p, Almacen &almacen) { return Respuesta::json(remitoOFallar(almacen, p.param(0))); }

Respuesta crear(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const auto clienteId = v.textoOpcional("cliente_id");
    const Json &pedidos = v.lista("items");
    // Errors are gathered and raised together at v.terminar(), so an empty note with an unknown
    // customer reports both.
    if (pedidos.empty()) v.error("items", "Agregá al menos un artículo.");
    std::optional<Json> cliente;
    // The customer is optional, but an id that was sent must exist.
    if (clienteId) {
        cliente = almacen.leer(clientes::kTipo, *clienteId);
        if (!cliente) v.error("cliente_id", "El cliente no existe.");
    }
    v.terminar();
    const auto ahora = tiempo::ahora();
    // Taken after the form check, so a form rejected there uses up no number, and before the loop
    // because each stock movement quotes it in its text.
    const int64_t numero = almacen.siguiente(kTipo);
    Json items = Json::array();
    int64_t total = 0;
    for (const Json &pedido : pedidos) {
        Validacion linea(pedido);
        const auto [articuloId, cantidad] = documentos::lineaPedida(linea);
        linea.terminar();
        const Json articulo = almacen.leerOFallar(articulos::kTipo, articuloId, "Artículo inexistente.");
        // The price comes from the article at one shared instant, not from the request, so all
        // lines of a note are priced for the same moment.
        const int64_t precio = articulos::precioVigente(articulo, ahora);
        // Negative takes stock out: a line of 3 units moves -3, and anular later moves +3.
        articulos::moverStock(almacen, articuloId, -cantidad, "Remito", "Remito #" + std::to_string(numero), p.usuario,
                              ahora);
        items.push_back(documentos::linea(articuloId, articulo, cantidad, precio));
        // Whole-number sums: 2 at 1500 and 1 at 800 give 3800.
        total += cantidad * precio;
    }
    // The customer's id and name are copied in as they are now. No discount applies, so subtotal
    // and total match, and "venta_id" stays null until the note is converted.
    const Json remito{{"id", secretos::uuid()},
                      {"numero", numero},
                      {"estado", "vigente"},
                      {"cliente_id", clienteId ? Json(*clienteId) : Json()},
                      {"cliente", cliente ? Json{{"id", cliente->at("id")}, {"nombre", cliente->at("nombre")}} : Json()},
                      {"vendedor", usuarios::firma(p.usuario)},
                      {"subtotal", total},
                      {"descuento", 0},
                      {"total", total},
                      {"venta_id", nullptr},
                      {"items", items},
                      {"created_at", tiempo::iso(ahora)}};
    almacen.guardar(kTipo, remito);
    return Respuesta::json(remito, 201);
}

Respuesta anular(const Peticion &p, Almacen &almacen) {
    Json remito = remitoOFallar(almacen, p.param(0));
    Validacion v(p.cuerpo);
    const std::string motivo = v.texto("motivo");
    v.terminar();
    // Checked after the form, so a missing reason is reported before a wrong state, but before the
    // loop, since stock must not move for a note that is no longer in force.
    exigirVigente(remito);
    const auto ahora = tiempo::ahora();
    // Returns what the note recorded line by line; the reason given for the void becomes the text
    // of each stock movement.
    for (const Json &item : remito.at("items"))
        articulos::moverStock(almacen, item.at("articulo_id"), item.at("cantidad").get<int64_t>(), "Anulación de remito",
                              motivo, p.usuario, ahora);
    remito["estado"] = "anulado";
    remito["motivo_anulacion"] = motivo;
    remito["anulado_at"] = tiempo::iso(ahora);
    almacen.guardar(kTipo, remito);
    return Respuesta::json(remito);
}

Respuesta convertirVenta(const Peticion &p, Almacen &almacen) {
    Json remito = remitoOFallar(almacen, p.param(0));
    Validacion v(p.cuerpo);
    const std::string tipo = v.opcion("tipo_comprobante", {"X"});
    const std::string forma = v.opcion("forma_pago", {"efectivo", "tarjeta", "transferencia", "mercado_pago", "cuenta_corriente"});
    const std::string deviceId = v.texto("device_id");
    std::optional<Json> cliente;
    // If the customer has been deleted since, this stays empty: the sale goes on without a
    // customer, except on "cuenta_corriente", which the next check refuses.
    if (remito.at("cliente_id").is_string()) cliente = almacen.leer(clientes::kTipo, texto(remito, "cliente_id"));
    if (forma == "cuenta_corriente" && !cliente) v.error("forma_pago", "Para vender en cuenta corriente elegí un cliente.");
    v.terminar();
    exigirVigente(remito);
    ventas::VentaNueva nueva;
    nueva.id = secretos::uuid();
    nueva.tipoComprobante = tipo;
    nueva.formaPago = forma;
    nueva.deviceId = deviceId;
    nueva.cliente = cliente;
    // The sale is dated when the note is converted, not when the goods left.
    nueva.cuando = tiempo::ahora();
    nueva.mueveStock = false; // it left with the note
    nueva.remitoId = texto(remito, "id");
    // Description, quantity and price come from the note, so a price changed since then does not
    // alter the charge. The article is read with leer, not leerOFallar, so one missing from the
    // store does not stop the conversion at this point.
    for (const Json &item : remito.at("items"))
        nueva.lineas.push_back(ventas::lineaDeArticulo(item.at("articulo_id"),
                                                       almacen.leer(articulos::kTipo, texto(item, "articulo_id")),
                                                       item.at("articulo").at("descripcion"), item.at("cantidad"),
                                                       item.at("precio_unitario")));
    // The sale goes first because the note needs its id. If this throws, the lines below do not
    // run and the note is not marked as converted.
    const Json venta = ventas::asentar(almacen, std::move(nueva), p.usuario);
    remito["estado"] = "convertido";
    remito["venta_id"] = venta.at("id");
    almacen.guardar(kTipo, remito);
    return Respuesta::json(ventas::publica(almacen, venta), 201);
}

// Voiding asks for the returns permission, while creating and converting ask for the sales one.
STANDIN_RUTAS(remitos) {
    rutas.get("/remitos", listar);
    rutas.post("/remitos", usuarios::conPermiso("ingresar_ventas", unaVezPorId(crear)));
    rutas.get("/remitos/:id", ver);
    rutas.post("/remitos/:id/anular", usuarios::conPermiso("ingresar_devoluciones", anular));
    rutas.post("/remitos/:id/convertir-venta", usuarios::conPermiso("ingresar_ventas", unaVezPorId(convertirVenta)));
}

} // namespace standin::remitos
