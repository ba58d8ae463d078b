// Three weeks of the front desk: a register period per day on the demo counter, the day's
// sales (a few voided, some on account, some charged on the Point terminal), and the stock
// left short on some articles.
#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/articulos.h"
#include "negocio/caja.h"
#include "negocio/clientes.h"
#include "negocio/notas_credito.h"
#include "negocio/usuarios.h"
#include "negocio/ventas.h"
#include "semilla/azar.h"

namespace standin::semilla {

namespace {

// Plays 21 past days at one counter, oldest first. Each day opens a register period, records its
// sales through the ventas module, adds the odd cases (card charges, a credit note, voids, a
// withdrawal) and closes the period with a counted amount. Dates are passed in explicitly, so that
// the records fall on the simulated day. Articles and customers must already be seeded, and the
// sales change the stock that the final recount then lowers on some articles.
const std::string kMostrador = "mostrador-demo";

const std::string &formaDePago(Azar &azar) {
    // Repeated entries are weights: out of ten draws on average, five are cash, three card, one
    // transfer and one Mercado Pago.
    static const std::vector<std::string> formas{"efectivo", "efectivo", "efectivo", "efectivo", "efectivo",
                                                 "tarjeta",  "tarjeta",  "tarjeta",  "transferencia", "mercado_pago"};
    return azar.uno(formas);
}

// An approved Point charge for a card sale (or, without a sale, money no sale records); a
// rejected or cancelled one when `estado` says so.
std::string cobroPoint(Almacen &almacen, int64_t monto, tiempo::Instante cuando, const Json &usuario,
                       const std::string &estado = "aprobado") {
    // The id doubles as the order id and is returned, so that a sale can carry it in mpOrderId.
    // The charge itself starts with no sale linked.
    const std::string id = "ord_" + secretos::token().substr(0, 24);
    almacen.guardar("point_cobro", Json{{"id", id},
                                        {"monto", monto},
                                        {"estado", estado},
                                        {"status", estado == "aprobado" ? "FINISHED" : "CANCELED"},
                                        {"lecturas", 3},
                                        {"terminal_id", "PAX_A910__SMARTPOS1495357742"},
                                        {"mp_order_id", id},
                                        {"mp_payment_id", std::to_string(10000000000LL + almacen.siguiente("mp_payment"))},
                                        {"venta_id", nullptr},
                                        {"usuario", usuarios::firma(usuario)},
                                        {"created_at", tiempo::iso(cuando)}});
    return id;
}

void unDia(Almacen &almacen, Azar &azar, int dia, const std::vector<Json> &vendedores, const std::vector<Json> &articulos,
           const std::vector<Json> &clientes) {
    // The last seller runs the register and the first one signs the voids, so the list must not be
    // empty.
    const Json &cajero = vendedores.back();
    Json caja{{"id", secretos::uuid()},
              {"device_id", kMostrador},
              {"nombre_dispositivo", "Mostrador"},
              {"estado", "abierta"},
              {"monto_inicial", 2000000},
              {"usuario", usuarios::firma(cajero)},
              {"created_at", tiempo::iso(haceDias(dia, 8, 0))}};
    almacen.guardar(caja::kTipo, caja);
    const int64_t cuantas = azar.entre(10, 24);
    for (int64_t n = 0; n < cuantas; ++n) {
        // Spreads the sales from 8:00 on. With 10 sales the last one gets hour 8 + 9 * 13 / 10 =
        // 19, with 24 it gets 20, so all fall before the 21:30 close. The minute is drawn
        // separately, so two sales in the same hour may be out of order.
        const auto cuando = haceDias(dia, int(8 + n * 13 / cuantas), int(azar.entre(0, 59)));
        ventas::VentaNueva v;
        v.id = secretos::uuid();
        v.formaPago = formaDePago(azar);
        v.deviceId = kMostrador;
        v.cuando = cuando;
        if (azar.siEnCada(5)) v.cliente = azar.uno(clientes);
        // Only a customer with a numeric limit can buy on account; a null or absent limit fails
        // the test. The one-in-three draw happens only when there is a customer.
        if (v.cliente && azar.siEnCada(3) && v.cliente->value("limite_cuenta_corriente", Json()).is_number())
            v.formaPago = "cuenta_corriente";
        for (int64_t l = azar.entre(1, 3); l > 0; --l) {
            const Json &a = azar.uno(articulos);
            // The line keeps its own copy of the description, price and cost. The price is the one
            // in force at the time of the sale, so a promotion applies only to sales inside its
            // dates.
            v.lineas.push_back(Json{{"articulo_id", a.at("id")}, {"descripcion", a.at("descripcion")},
                                    {"alicuota_iva", a.at("alicuota_iva")}, {"rubro", a.at("rubro")},
                                    {"marca", a.at("marca")}, {"cantidad", azar.entre(1, 2)},
                                    {"precio_unitario", articulos::precioVigente(a, cuando)},
                                    {"costo_unitario", a.at("precio_costo")}});
        }
        const Json &vendedor = vendedores[size_t(azar.entre(0, int64_t(vendedores.size()) - 1))];
        // About half of the card sales go through the terminal. The amount is summed here because
        // the charge must exist before the sale that names it.
        if (v.formaPago == "tarjeta" && azar.siEnCada(2)) {
            int64_t total = 0;
            for (const Json &l : v.lineas) total += l.at("precio_unitario").get<int64_t>() * l.at("cantidad").get<int64_t>();
            v.mpOrderId = cobroPoint(almacen, total, cuando, vendedor);
        }
        Json venta;
        try {
            // Passed without std::move because the catch block uses v again. The second attempt
            // has no handler, so a rejection of the cash sale would stop the seeding.
            venta = ventas::asentar(almacen, v, vendedor);
        } catch (const Rechazo &) { // over the customer's credit limit: paid in cash instead
            v.formaPago = "efectivo";
            venta = ventas::asentar(almacen, std::move(v), vendedor);
        }
        // Happens once in the whole history: the first sale of the day five days ago gets a credit
        // note for one unit of its first line.
        if (dia == 5 && n == 0 && texto(venta, "estado") != "anulada") { // one line brought back
            const Json &linea = venta.at("items").at(0);
            notas_credito::emitir(almacen, venta, {{texto(linea, "id"), 1}}, "Producto vencido", cajero,
                                  cuando + std::chrono::hours(2));
        }
        if (azar.siEnCada(30)) {
            Json anulada = ventas::anular(almacen, venta, "Error al cargar la venta", vendedores.front());
            // Sets the time of the void to five minutes after the sale and saves the record again,
            // so that it belongs to the simulated day.
            anulada["anulada_at"] = tiempo::iso(cuando + std::chrono::minutes(5));
            almacen.guardar(ventas::kTipo, anulada);
        }
    }
    if (dia == 2) cobroPoint(almacen, 1450000, haceDias(dia, 19, 40), cajero); // charged, never made a sale
    if (dia == 3) cobroPoint(almacen, 820000, haceDias(dia, 11, 15), cajero, "rechazado");
    if (dia == 4) cobroPoint(almacen, 365000, haceDias(dia, 17, 5), cajero, "cancelado");
    // On about one day in three, a withdrawal of 500000 to 3000000 centavos, that is $5,000 to
    // $30,000.
    if (azar.siEnCada(3))
        caja::registrarMovimiento(almacen, caja, secretos::uuid(), "retiro", azar.entre(5, 30) * 100000, std::nullopt,
                                  "Pago a proveedor de bidones", cajero, haceDias(dia, 13, 30));
    // Read after the day's sales and withdrawal are recorded. On about one day in four the counted
    // cash is then moved by -$300 to +$200 in steps of $100, and a step of zero is possible.
    const int64_t esperado = caja::resumen(almacen, caja).at("total_efectivo");
    caja::cerrar(almacen, caja, esperado + (azar.siEnCada(4) ? azar.entre(-3, 2) * 10000 : 0), haceDias(dia, 21, 30));
}

} // namespace

void sembrarHistoria(Almacen &almacen, Azar &azar, const std::vector<Json> &vendedores) {
    almacen.meta("mp_conectado", "1");
    // This id is the one written into every charge by cobroPoint; change both together.
    almacen.guardar("point_terminal", Json{{"id", "PAX_A910__SMARTPOS1495357742"}, {"operating_mode", "PDV"}});
    almacen.guardar("point_terminal", Json{{"id", "GERTEC_MP35P__8701372447323147"}, {"operating_mode", "STANDALONE"}});
    // Read once for all the days. The stock in these copies grows old as sales are made, but unDia
    // takes only descriptive and price fields from them. Neither list may be empty, as azar.uno
    // has no case for that.
    const std::vector<Json> articulos = almacen.todos(articulos::kTipo);
    const std::vector<Json> clientes = almacen.todos(clientes::kTipo);
    for (int dia = 21; dia >= 1; --dia) unDia(almacen, azar, dia, vendedores, articulos, clientes);

    // Some articles short: at their minimum or below, a few with nothing left.
    int i = 0;
    // Read again, because the stock must be the one left after the sales.
    for (const Json &a : almacen.todos(articulos::kTipo)) {
        ++i;
        // The position counts skipped articles too. Positions 3, 20, 37 and so on end at or just
        // under their minimum, and 5, 42, 79 and so on end at zero; 190 fits both patterns and
        // goes to zero.
        if (!a.at("stock_minimo").is_number_integer() || (i % 17 != 3 && i % 37 != 5)) continue;
        const int64_t objetivo = i % 37 == 5 ? 0 : std::max<int64_t>(0, a.at("stock_minimo").get<int64_t>() - azar.entre(0, 2));
        // The movement is the difference to the target: 37 in stock with a target of 3 gives -34.
        // An article already at its target gets no movement.
        const int64_t diferencia = objetivo - a.at("stock_actual").get<int64_t>();
        if (diferencia != 0)
            articulos::moverStock(almacen, a.at("id"), diferencia, "Recuento", "Recuento de fin de mes", vendedores.front(),
                                  haceDias(1, 20, 0));
    }
}

} // namespace standin::semilla
