// Purchases from suppliers: list, one purchase, record (stock in, cost, supplier's account,
// cash out of the device's register) and void (all of it undone).
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/una_vez.h"
#include "core/validacion.h"
#include "negocio/articulos.h"
#include "negocio/documentos.h"
#include "negocio/caja.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"

namespace standin::compras {

const std::string kTipo = "compra";
// Each document of this type is one signed movement of a supplier's account: positive when a
// purchase is put on account, negative when that purchase is voided.
const std::string kTipoMovimientoProveedor = "cc_proveedor_movimiento";

// Adds a new movement under a fresh id and leaves earlier ones alone. The caller picks the sign of
// `monto` and passes its own instant, so the movement carries the same time as the stock changes
// of the same operation.
void moverCuentaProveedor(Almacen &almacen, const std::string &proveedorId, const std::string &tipo, int64_t monto,
                          const std::string &nota, const Json &usuario, tiempo::Instante cuando) {
    almacen.guardar(kTipoMovimientoProveedor, Json{{"id", secretos::uuid()},
                                                   {"proveedor_id", proveedorId},
                                                   {"tipo", tipo},
                                                   {"monto", monto},
                                                   {"nota", nota},
                                                   {"usuario", usuarios::firma(usuario)},
                                                   {"created_at", tiempo::iso(cuando)}});
}

Respuesta listar(const Peticion &p, Almacen &almacen) {
    std::vector<Json> lista = almacen.todos(kTipo);
    listas::masNuevosPrimero(lista);
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 20));
}

Respuesta ver(const Peticion &p, Almacen &almacen) {
    return Respuesta::json(almacen.leerOFallar(kTipo, p.param(0), "La compra no existe."));
}

// Checks the body and the supplier first, then takes the lines one by one, moving stock and adding
// up the total, then stores the purchase, and last books the money side according to the form of
// payment.
Respuesta crear(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const std::string proveedorId = v.texto("proveedor_id");
    const std::string forma = v.opcion("forma_pago", {"efectivo", "tarjeta", "cuenta_corriente"});
    const bool actualizaCosto = v.booleanoOpcional("actualiza_costo").value_or(false);
    const auto factura = v.textoOpcional("numero_factura");
    const std::string deviceId = v.texto("device_id");
    const Json &pedidos = v.lista("items");
    if (pedidos.empty()) v.error("items", "Agregá al menos un artículo.");
    v.terminar();
    // Besides proving that the supplier exists, this supplies the name used in the stock
    // movements, the stored purchase and the register entry.
    const Json proveedor = almacen.leerOFallar("proveedor", proveedorId, "El proveedor no existe.");

    const auto ahora = tiempo::ahora();
    Json items = Json::array();
    int64_t total = 0;
    for (const Json &pedido : pedidos) {
        // Each line has its own validator. lineaPedida reads the article and quantity through it,
        // and the price is added before terminar closes the checks for that line.
        Validacion linea(pedido);
        const auto [articuloId, cantidad] = documentos::lineaPedida(linea);
        // A price of 0 is accepted, so goods received free of charge can be recorded.
        const int64_t precio = linea.entero("precio_unitario", 0, 1'000'000'000'000);
        linea.terminar();
        Json articulo = almacen.leerOFallar(articulos::kTipo, articuloId, "Artículo inexistente.");
        // The quantity goes in as it is to add stock; anular passes the same quantity with a minus
        // sign.
        articulos::moverStock(almacen, articuloId, cantidad, "Compra", proveedor.at("nombre").get<std::string>(), p.usuario,
                              ahora);
        if (actualizaCosto) {
            // The article is read again because moverStock has run since the first read. Saving
            // the older copy would overwrite whatever that call stored in the article.
            articulo = almacen.leerOFallar(articulos::kTipo, articuloId, "Artículo inexistente.");
            articulo["precio_costo"] = precio;
            almacen.guardar(articulos::kTipo, articulo);
        }
        items.push_back(documentos::linea(articuloId, articulo, cantidad, precio));
        // Three units at 1500 and two at 1000 give 4500 + 2000 = 6500. No tax or discount is
        // applied, so subtotal and total hold the same figure.
        total += cantidad * precio;
    }
    // The supplier's name is copied into the purchase, so renaming the supplier later does not
    // alter purchases already recorded.
    const Json compra{{"id", secretos::uuid()},
                      {"proveedor_id", proveedorId},
                      {"proveedor", {{"id", proveedorId}, {"nombre", proveedor.at("nombre")}}},
                      {"forma_pago", forma},
                      {"estado", "completada"},
                      {"numero_factura", factura ? Json(*factura) : Json()},
                      {"actualiza_costo", actualizaCosto},
                      {"subtotal", total},
                      {"total", total},
                      {"device_id", deviceId},
                      {"usuario", usuarios::firma(p.usuario)},
                      {"items", items},
                      {"created_at", tiempo::iso(ahora)}};
    almacen.guardar(kTipo, compra);
    // Each form of payment has its own effect: cuenta_corriente adds to the supplier's account,
    // efectivo takes money out of the register, and tarjeta does neither.
    if (forma == "cuenta_corriente")
        moverCuentaProveedor(almacen, proveedorId, "compra", total, "Compra a cuenta corriente", p.usuario, ahora);
    // Cash leaves the register open on the purchase's device. If none is open there, the purchase
    // still stands and no cash movement is written.
    if (forma == "efectivo")
        if (const auto abierta = caja::abiertaDe(almacen, deviceId))
            caja::registrarMovimiento(almacen, *abierta, secretos::uuid(), "retiro", total, forma,
                                      "Compra a " + proveedor.at("nombre").get<std::string>(), p.usuario, ahora);
    return Respuesta::json(compra, 201);
}

// Reverses stock and supplier account by adding opposite movements, not by deleting the first
// ones. The purchase itself stays in the store, marked as voided with its reason and time.
Respuesta anular(const Peticion &p, Almacen &almacen) {
    Json compra = almacen.leerOFallar(kTipo, p.param(0), "La compra no existe.");
    Validacion v(p.cuerpo);
    const std::string motivo = v.texto("motivo");
    v.terminar();
    // This has to come before any movement: it is what stops a second void from taking the same
    // goods out of stock again.
    if (texto(compra, "estado") == "anulada") throw conflicto("La compra ya está anulada.");
    const auto ahora = tiempo::ahora();
    // Works from the lines stored with the purchase, so a line of 3 units bought gives a movement
    // of -3.
    for (const Json &item : compra.at("items"))
        articulos::moverStock(almacen, item.at("articulo_id"), -item.at("cantidad").get<int64_t>(), "Anulación de compra",
                              motivo, p.usuario, ahora);
    // A purchase of 6500 on account was booked as 6500 and is booked here as -6500, so the pair
    // adds up to zero. For other forms of payment the supplier's account was not touched and needs
    // no entry.
    if (texto(compra, "forma_pago") == "cuenta_corriente")
        moverCuentaProveedor(almacen, texto(compra, "proveedor_id"), "ajuste", -compra.at("total").get<int64_t>(),
                             "Anulación de compra: " + motivo, p.usuario, ahora);
    compra["estado"] = "anulada";
    compra["motivo_anulacion"] = motivo;
    compra["anulada_at"] = tiempo::iso(ahora);
    almacen.guardar(kTipo, compra);
    return Respuesta::json(compra);
}

STANDIN_RUTAS(compras) {
    rutas.get("/compras", listar);
    // conPermiso is the outer wrapper, so the permission comes before the handling of repeated
    // requests. Voiding asks for a different permission than recording, and the two read routes
    // ask for none.
    rutas.post("/compras", usuarios::conPermiso("ingresar_compras", unaVezPorId(crear)));
    rutas.get("/compras/:id", ver);
    rutas.post("/compras/:id/anular", usuarios::conPermiso("ingresar_devoluciones", anular));
}

} // namespace standin::compras
