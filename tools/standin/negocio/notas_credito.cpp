/*
 * Turns returned units of a sale into a numbered credit note and undoes their share of the sale's
 * effects. emitir checks the requested lines against the sale and against what devueltas adds up
 * from earlier notes, prices them, and only then draws a number, moves stock and account, and
 * stores the note. Nothing is written to the store before the checks have passed.
 */
#include "negocio/notas_credito.h"

#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/articulos.h"
#include "negocio/clientes.h"
#include "negocio/usuarios.h"
#include "negocio/ventas.h"

#include <map>

namespace standin::notas_credito {

namespace {

// The pointer aims into venta's own items, so it is good only while venta lives unchanged; null
// means the id is not a line of that sale.
const Json *lineaDeVenta(const Json &venta, const std::string &id) {
    for (const Json &i : venta.at("items"))
        if (texto(i, "id") == id) return &i;
    return nullptr;
}

} // namespace

// Scans the stored notes and sums by sale line id. Lines never returned have no entry in the map.
std::map<std::string, int64_t> devueltas(const Almacen &almacen, const std::string &ventaId) {
    std::map<std::string, int64_t> out;
    for (const Json &n : almacen.todos(kTipo))
        if (texto(n, "venta_id") == ventaId)
            for (const Json &i : n.at("items")) out[texto(i, "venta_item_id")] += i.at("cantidad").get<int64_t>();
    return out;
}

Json emitir(Almacen &almacen, const Json &venta, const std::vector<LineaDevuelta> &lineas, const std::string &motivo,
            const Json &usuario, tiempo::Instante cuando) {
    if (texto(venta, "estado") == "anulada") throw conflicto("La venta está anulada.");
    std::map<std::string, int64_t> yaDevueltas = devueltas(almacen, texto(venta, "id"));
    Json items = Json::array();
    int64_t subtotal = 0;
    for (size_t n = 0; n < lineas.size(); ++n) {
        const std::string campo = "items." + std::to_string(n);
        const LineaDevuelta &l = lineas[n];
        const Json *linea = lineaDeVenta(venta, l.ventaItemId);
        if (!linea) throw invalido(campo + ".venta_item_id", "La línea no es de esta venta.");
        // Indexing the map creates a 0 for a line without earlier returns, so the full sold
        // quantity is left.
        const int64_t quedan = linea->at("cantidad").get<int64_t>() - yaDevueltas[l.ventaItemId];
        if (l.cantidad < 1 || l.cantidad > quedan)
            throw invalido(campo + ".cantidad", "Quedan " + std::to_string(quedan) + " unidades para devolver.");
        // Counted at once so that a line repeated in the same request is checked against what
        // remains: with 3 sold, asking 2 and then 2 again fails on the second, with 1 left.
        yaDevueltas[l.ventaItemId] += l.cantidad;
        const int64_t precio = linea->at("precio_unitario");
        subtotal += precio * l.cantidad;
        items.push_back(Json{{"venta_item_id", l.ventaItemId},
                             {"articulo_id", linea->at("articulo_id")},
                             {"articulo", Json{{"id", linea->at("articulo_id")}, {"descripcion", linea->at("descripcion")}}},
                             {"cantidad", l.cantidad},
                             {"precio_unitario", precio},
                             {"subtotal", precio * l.cantidad}});
    }
    if (items.empty()) throw invalido("items", "Indicá al menos una línea a devolver.");
    const int64_t ventaSubtotal = venta.at("subtotal");
    // Gives back the discounted share. For a sale of subtotal 1000 and total 900, returning 333
    // gives 333 * 900 / 1000 = 299.7, rounded to 300. A sale with subtotal 0 skips the division.
    const int64_t total = ventaSubtotal > 0 ? ventas::redondear(subtotal * venta.at("total").get<int64_t>(), ventaSubtotal)
                                            : subtotal;
    const int64_t numero = almacen.siguiente("nota_credito");
    // Stays null for a sale without a customer or when the customer is no longer in the store.
    Json cliente;
    if (venta.value("cliente_id", Json()).is_string())
        if (const auto c = almacen.leer(clientes::kTipo, venta.at("cliente_id")))
            cliente = Json{{"id", c->at("id")}, {"nombre", c->at("nombre")}};
    Json nota{{"id", secretos::uuid()},
              {"numero", numero},
              {"venta_id", venta.at("id")},
              {"venta", Json{{"id", venta.at("id")}, {"numero", venta.at("numero")}}},
              {"cliente", cliente},
              {"vendedor", usuarios::firma(usuario)},
              {"motivo", motivo},
              {"subtotal", subtotal},
              {"total", total},
              {"created_at", tiempo::iso(cuando)},
              {"items", items}};
    const std::string razon = "Nota de crédito #" + std::to_string(numero);
    // Goods come back whether they left with the sale or with the delivery note it converts.
    if (venta.value("mueve_stock", true) || venta.value("remito_id", Json()).is_string())
        for (const Json &i : items)
            if (i.at("articulo_id").is_string())
                articulos::moverStock(almacen, i.at("articulo_id"), i.at("cantidad").get<int64_t>(), razon, motivo, usuario,
                                  cuando);
    // The negative amount lowers the customer's balance by the discounted total, not by the list
    // subtotal.
    if (texto(venta, "forma_pago") == "cuenta_corriente" && venta.value("cliente_id", Json()).is_string())
        clientes::moverCuenta(almacen, venta.at("cliente_id"), "nota_credito", -total, razon, usuario, cuando);
    almacen.guardar(kTipo, nota);
    return nota;
}

} // namespace standin::notas_credito
