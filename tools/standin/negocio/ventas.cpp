/*
 * Registers, voids and presents sales. registrar validates a request, prices its lines from the
 * stored articles and hands a VentaNueva to asentar, which computes the totals, checks the credit
 * limit, draws the number and applies the effects on stock, account and payment order before
 * storing the sale. anular reverses the stock and account movements and keeps the record, marked
 * as voided. Line prices, descriptions and costs are copied into the sale, so later changes to an
 * article do not alter it.
 */
#include "negocio/ventas.h"

#include "core/almacen.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/articulos.h"
#include "negocio/caja.h"
#include "negocio/clientes.h"
#include "negocio/usuarios.h"

#include <algorithm>

namespace standin::ventas {

namespace {

// An accepted request line: the article as read from the store, not just its id, so registrar can
// price it without a second read.
struct LineaPedida {
    Json articulo;
    int64_t cantidad;
};

// Notes errors in v rather than throwing, so several faulty lines can be reported together. The
// result may therefore be shorter than the request, and is fit for use only once the caller's
// v.terminar() has passed.
std::vector<LineaPedida> leerLineas(const Almacen &almacen, Validacion &v) {
    const Json &items = v.lista("items");
    // The empty list is reported only if no earlier error was noted, in this field or another.
    if (items.is_array() && items.empty() && !v.hayErrores()) v.error("items", "La venta no tiene artículos.");
    std::vector<LineaPedida> lineas;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string prefijo = "items." + std::to_string(i) + ".";
        const Json &item = items[i];
        if (!item.is_object()) {
            // Drops the trailing dot, so the error names the item itself: "items.0." becomes
            // "items.0".
            v.error(prefijo.substr(0, prefijo.size() - 1), "Cada artículo debe ser un objeto.");
            continue;
        }
        const std::string articuloId = texto(item, "articulo_id");
        const auto cantidad = item.find("cantidad");
        const bool cantidadValida = cantidad != item.end() && cantidad->is_number_integer() &&
                                    cantidad->get<int64_t>() >= 1 && cantidad->get<int64_t>() <= 1000000;
        // No continue here: the article of the same line is still checked, and both faults can be
        // reported.
        if (!cantidadValida) v.error(prefijo + "cantidad", "La cantidad debe ser un entero de 1 en adelante.");
        if (articuloId.empty()) {
            v.error(prefijo + "articulo_id", "Falta el artículo.");
            continue;
        }
        auto articulo = almacen.leer(articulos::kTipo, articuloId);
        if (!articulo) {
            v.error(prefijo + "articulo_id", "El artículo no existe.");
            continue;
        }
        if (cantidadValida) lineas.push_back({std::move(*articulo), cantidad->get<int64_t>()});
    }
    return lineas;
}

// Empty when the sale names no payment order, and also when the order it names is not in the
// store.
std::optional<Json> cobroDe(const Almacen &almacen, const Json &venta) {
    const auto it = venta.find("mp_order_id");
    if (it == venta.end() || !it->is_string()) return std::nullopt;
    return almacen.leer("point_cobro", it->get<std::string>());
}

} // namespace

// Divides to the nearest integer with halves going away from zero: 250 / 100 gives (250 + 50) /
// 100 = 3, and -250 / 100 gives -3. The divisor must be positive.
int64_t redondear(int64_t numerador, int64_t divisor) {
    const int64_t mitad = divisor / 2;
    return numerador >= 0 ? (numerador + mitad) / divisor : -((-numerador + mitad) / divisor);
}

Json registrar(Almacen &almacen, const Json &pedido, const Json &usuario) {
    Validacion v(pedido);
    const auto id = v.textoOpcional("id");
    // A repeated id returns the sale already stored, before the other fields are checked, so a
    // client can resend a request without selling twice or moving stock again.
    if (id)
        if (auto existente = almacen.leer(kTipo, *id)) return std::move(*existente);
    const std::string tipoComprobante = v.opcion("tipo_comprobante", {"F", "X"});
    const std::string formaPago =
        v.opcion("forma_pago", {"efectivo", "tarjeta", "transferencia", "mercado_pago", "cuenta_corriente"});
    const std::string deviceId = v.texto("device_id");
    const auto clienteId = v.textoOpcional("cliente_id");
    const auto mpOrderId = v.textoOpcional("mp_order_id");
    // A sale may be sent after it happened; this moment then dates the record and picks the
    // prices. Without it the present is used.
    const auto cuando = v.momentoOpcional("ocurrida_en").value_or(tiempo::ahora());
    const std::vector<LineaPedida> lineas = leerLineas(almacen, v);
    std::optional<Json> cliente;
    if (clienteId) {
        cliente = almacen.leer(clientes::kTipo, *clienteId);
        if (!cliente) v.error("cliente_id", "El cliente no existe.");
    } else if (formaPago == "cuenta_corriente") {
        v.error("cliente_id", "Para vender en cuenta corriente elegí un cliente.");
    }
    // Last point at which the request is refused for its fields; the values read above are used
    // only from here on.
    v.terminar();

    VentaNueva nueva;
    nueva.id = id.value_or(secretos::uuid());
    nueva.tipoComprobante = tipoComprobante;
    nueva.formaPago = formaPago;
    nueva.deviceId = deviceId;
    nueva.cliente = cliente;
    nueva.mpOrderId = mpOrderId;
    nueva.cuando = cuando;
    // The price comes from the article at the moment of the sale, never from the request.
    for (const LineaPedida &l : lineas)
        nueva.lineas.push_back(lineaDeArticulo(l.articulo.at("id"), l.articulo, l.articulo.at("descripcion"), l.cantidad,
                                               articulos::precioVigente(l.articulo, cuando)));
    return asentar(almacen, std::move(nueva), usuario);
}

Json lineaDeArticulo(const Json &articuloId, const std::optional<Json> &articulo, const Json &descripcion,
                     const Json &cantidad, const Json &precioUnitario) {
    // A named empty object, so that the reference below has something to bind to when there is no
    // article; the lookups then fall to their defaults.
    const Json sinArticulo = Json::object();
    const Json &a = articulo ? *articulo : sinArticulo;
    return Json{{"articulo_id", articuloId},
                {"descripcion", descripcion},
                {"alicuota_iva", a.value("alicuota_iva", Json(21))},
                {"rubro", a.value("rubro", Json())},
                {"marca", a.value("marca", Json())},
                {"cantidad", cantidad},
                {"precio_unitario", precioUnitario},
                {"costo_unitario", a.value("precio_costo", int64_t(0))}};
}

// Takes a prepared sale from registrar or another caller. For "cuenta_corriente" the customer must
// be set, as it is dereferenced when the account is charged.
Json asentar(Almacen &almacen, VentaNueva nueva, const Json &usuario) {
    int64_t subtotal = 0;
    Json items = Json::array();
    // Works on a copy of the line, which gains its own id and subtotal; credit notes later refer
    // to that id.
    for (Json linea : nueva.lineas) {
        const int64_t parcial = linea.at("precio_unitario").get<int64_t>() * linea.at("cantidad").get<int64_t>();
        subtotal += parcial;
        linea["id"] = secretos::uuid();
        linea["subtotal"] = parcial;
        items.push_back(std::move(linea));
    }
    const std::optional<Json> &cliente = nueva.cliente;
    const int64_t porcentaje = cliente ? cliente->value("porcentaje_descuento", int64_t(0)) : 0;
    // A discount given in nueva wins over the customer's percentage, and the result is held
    // between 0 and the subtotal. With subtotal 1999 and 10 percent, 199.9 rounds to 200 and the
    // total is 1799.
    const int64_t descuento =
        std::clamp<int64_t>(nueva.descuento.value_or(redondear(subtotal * porcentaje, 100)), 0, subtotal);
    const int64_t total = subtotal - descuento;
    // A customer without an integer limit has none. Reaching the limit exactly is allowed: with a
    // balance of 800 and a limit of 1000, a total of 200 passes and 201 is refused. This comes
    // before the number is drawn and anything is written, so a refusal leaves no trace.
    if (nueva.formaPago == "cuenta_corriente" && cliente && cliente->contains("limite_cuenta_corriente") &&
        (*cliente)["limite_cuenta_corriente"].is_number_integer() &&
        clientes::saldo(almacen, cliente->at("id")) + total > (*cliente)["limite_cuenta_corriente"].get<int64_t>())
        throw conflicto("La venta supera el límite de cuenta corriente del cliente.");

    const int64_t numero = almacen.siguiente("venta");
    // Looked up by device; the sale is still recorded, with a null caja_id, when no open one is
    // found.
    const auto caja = caja::abiertaDe(almacen, nueva.deviceId);
    Json venta{{"id", nueva.id},
               {"numero", numero},
               {"estado", "completada"},
               {"tipo_comprobante", nueva.tipoComprobante},
               {"forma_pago", nueva.formaPago},
               {"device_id", nueva.deviceId},
               {"cliente_id", cliente ? cliente->at("id") : Json()},
               {"caja_id", caja ? caja->at("id") : Json()},
               {"vendedor", usuarios::firma(usuario)},
               {"subtotal", subtotal},
               {"descuento", descuento},
               {"total", total},
               {"mp_order_id", nueva.mpOrderId ? Json(*nueva.mpOrderId) : Json()},
               {"mueve_stock", nueva.mueveStock},
               {"remito_id", nueva.remitoId ? Json(*nueva.remitoId) : Json()},
               {"created_at", tiempo::iso(nueva.cuando)},
               {"items", items}};
    const std::string motivo = "Venta #" + std::to_string(numero);
    // Quantities go out as negatives. Lines with a null articulo_id have no stock to move, and
    // mueveStock turned off leaves stock alone for the whole sale.
    if (nueva.mueveStock)
        for (const Json &i : items)
            if (i.at("articulo_id").is_string())
                articulos::moverStock(almacen, i.at("articulo_id"), -i.at("cantidad").get<int64_t>(), motivo, std::nullopt,
                                  usuario, nueva.cuando);
    if (nueva.formaPago == "cuenta_corriente")
        clientes::moverCuenta(almacen, cliente->at("id"), "venta", total, motivo, usuario, nueva.cuando);
    // Ties the payment order back to the sale, so the link can be followed from either record.
    if (auto cobro = cobroDe(almacen, venta)) {
        (*cobro)["venta_id"] = venta["id"];
        almacen.guardar("point_cobro", *cobro);
    }
    almacen.guardar(kTipo, venta);
    return venta;
}

// Works on its own copy of the sale and returns it updated; the caller's object keeps its old
// state.
Json anular(Almacen &almacen, Json venta, const std::string &motivo, const Json &usuario) {
    // Voiding twice would put the goods back and credit the account a second time.
    if (texto(venta, "estado") == "anulada") throw conflicto("La venta ya está anulada.");
    const auto ahora = tiempo::ahora();
    const std::string nota = "Anulación de la venta #" + std::to_string(venta.at("numero").get<int64_t>());
    // A record without mueve_stock counts as having moved it.
    if (venta.value("mueve_stock", true))
        for (const Json &item : venta.at("items"))
            articulos::moverStock(almacen, item.at("articulo_id"), item.at("cantidad").get<int64_t>(), nota, motivo,
                              usuario, ahora);
    // Takes off the same discounted total that asentar charged.
    if (venta.at("forma_pago") == "cuenta_corriente" && venta.at("cliente_id").is_string())
        clientes::moverCuenta(almacen, venta.at("cliente_id"), "anulacion", -venta.at("total").get<int64_t>(), nota,
                              usuario, ahora);
    venta["estado"] = "anulada";
    venta["anulada_at"] = tiempo::iso(ahora);
    venta["motivo_anulacion"] = motivo;
    almacen.guardar(kTipo, venta);
    return venta;
}

// Reads the customer and the payment order from the store at each call, so their name and state
// are current, while the amounts and descriptions are those saved with the sale. A customer no
// longer stored shows as null beside its cliente_id.
Json publica(const Almacen &almacen, const Json &venta, bool conItems) {
    Json cliente;
    if (venta.value("cliente_id", Json()).is_string())
        if (const auto c = almacen.leer(clientes::kTipo, venta.at("cliente_id")))
            cliente = Json{{"id", c->at("id")}, {"nombre", c->at("nombre")}};
    const auto cobro = cobroDe(almacen, venta);
    Json out{{"id", venta.at("id")},
             {"numero", venta.at("numero")},
             {"estado", venta.at("estado")},
             {"tipo_comprobante", venta.at("tipo_comprobante")},
             {"forma_pago", venta.at("forma_pago")},
             {"subtotal", venta.at("subtotal")},
             {"descuento", venta.at("descuento")},
             {"total", venta.at("total")},
             {"device_id", venta.value("device_id", Json())},
             {"cliente_id", venta.value("cliente_id", Json())},
             {"cliente", cliente},
             {"vendedor", venta.value("vendedor", Json())},
             {"point_cobro", cobro ? Json{{"id", cobro->at("id")}, {"estado", cobro->at("estado")}} : Json()},
             {"comprobante_arca", venta.value("comprobante_arca", Json())},
             {"created_at", venta.at("created_at")},
             {"anulada_at", venta.value("anulada_at", Json())},
             {"motivo_anulacion", venta.value("motivo_anulacion", Json())}};
    // The lines are added on request only; without them the answer has no "items" key at all.
    if (conItems) {
        Json items = Json::array();
        for (const Json &i : venta.at("items"))
            items.push_back(Json{{"id", i.at("id")},
                                 {"articulo_id", i.at("articulo_id")},
                                 {"articulo",
                                  Json{{"id", i.at("articulo_id")},
                                       {"descripcion", i.at("descripcion")},
                                       {"alicuota_iva", i.value("alicuota_iva", Json(21))}}},
                                 {"cantidad", i.at("cantidad")},
                                 {"precio_unitario", i.at("precio_unitario")},
                                 {"subtotal", i.at("subtotal")}});
        out["items"] = items;
    }
    return out;
}

} // namespace standin::ventas
