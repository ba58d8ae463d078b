/*
 * Follows a register period from opening cash to closing count. While it is open, resumen()
 * recomputes the totals on each call from the stored sales and cash movements that carry the
 * period's id. cerrar() takes that result, compares its cash total with the counted money and
 * stores the summary in the period, and from then on resumen() answers the stored copy.
 * Withdrawals are stored as negative amounts, a convention that registrarMovimiento() sets and
 * resumen() relies on.
 */
#include "negocio/caja.h"

#include "core/almacen.h"
#include "core/validacion.h"
#include "negocio/usuarios.h"

namespace standin::caja {

namespace {

// The summary's key of each payment method.
const char *claveDeTotal(const std::string &formaPago) {
    // Any method not named here falls into the current-account total, so a new payment method
    // needs its own line here and its own key in resumen().
    if (formaPago == "efectivo") return "total_efectivo";
    if (formaPago == "tarjeta") return "total_tarjeta";
    if (formaPago == "transferencia") return "total_transferencia";
    if (formaPago == "mercado_pago") return "total_mercado_pago";
    return "total_cuenta_corriente";
}

} // namespace

// Returns the first match, relying on a device having no more than one open period.
std::optional<Json> abiertaDe(const Almacen &almacen, const std::string &deviceId) {
    for (Json &c : almacen.todos(kTipo))
        if (texto(c, "device_id") == deviceId && texto(c, "estado") == "abierta") return std::move(c);
    return std::nullopt;
}

Json resumen(const Almacen &almacen, const Json &caja) {
    // A closed period answers what was kept at closing, so a sale annulled later does not alter
    // it.
    if (texto(caja, "estado") == "cerrada" && caja.contains("resumen")) return caja["resumen"];
    const std::string id = caja.at("id");
    const int64_t inicial = caja.value("monto_inicial", int64_t(0));
    // Every key that sumar() may touch has to start as a number here, because reading a missing
    // one as an integer would throw.
    Json r{{"monto_inicial", inicial}, {"ventas", 0},         {"ingresos", 0},
           {"retiros", 0},             {"total_efectivo", 0}, {"total_tarjeta", 0},
           {"total_transferencia", 0}, {"total_mercado_pago", 0}, {"total_cuenta_corriente", 0}};
    auto sumar = [&r](const char *clave, int64_t monto) { r[clave] = r[clave].get<int64_t>() + monto; };
    for (const Json &v : almacen.todos("venta")) {
        // Annulled sales are left out of both the sales figure and the payment totals.
        if (texto(v, "caja_id") != id || texto(v, "estado") == "anulada") continue;
        const int64_t total = v.at("total");
        sumar("ventas", total);
        sumar(claveDeTotal(v.at("forma_pago")), total);
    }
    for (const Json &m : almacen.todos(kTipoMovimiento)) {
        if (texto(m, "caja_id") != id) continue;
        const int64_t monto = m.at("monto");
        const bool conForma = m.contains("forma_pago") && m.at("forma_pago").is_string();
        // A movement without a payment method is treated as cash.
        const std::string formaPago = conForma ? m.at("forma_pago").get<std::string>() : "efectivo";
        if (m.at("tipo") == "retiro") {
            // The stored amount is negative: a withdrawal of 200 is -200, which shows as 200 in
            // "retiros" and takes 200 from the cash, whatever its payment method.
            sumar("retiros", -monto);
            sumar("total_efectivo", monto);
        } else {
            // Only cash counts as "ingresos". Money received by card, for instance, raises that
            // method's total alone.
            if (formaPago == "efectivo") sumar("ingresos", monto);
            sumar(claveDeTotal(formaPago), monto);
        }
    }
    // Makes "total_efectivo" the cash expected in the drawer. Opening with 1000, a cash sale of
    // 500, 300 paid in and 200 withdrawn give 1600.
    sumar("total_efectivo", inicial);
    return r;
}

// Fields filled in at closing are null while the period is open. For an open period the summary
// reads all sales and movements again, which matters when many periods are listed.
Json publica(const Almacen &almacen, const Json &caja, bool conMovimientos) {
    Json out{{"id", caja.at("id")},
             {"device_id", caja.at("device_id")},
             {"nombre_dispositivo", caja.value("nombre_dispositivo", Json())},
             {"estado", caja.at("estado")},
             {"monto_inicial", caja.at("monto_inicial")},
             {"monto_final_declarado", caja.value("monto_final_declarado", Json())},
             {"monto_final_calculado", caja.value("monto_final_calculado", Json())},
             {"diferencia", caja.value("diferencia", Json())},
             {"usuario", caja.value("usuario", Json())},
             {"created_at", caja.at("created_at")},
             {"cerrada_at", caja.value("cerrada_at", Json())},
             {"resumen", resumen(almacen, caja)}};
    if (conMovimientos) {
        Json lista = Json::array();
        for (const Json &m : almacen.todos(kTipoMovimiento))
            if (texto(m, "caja_id") == caja.at("id")) lista.push_back(m);
        out["movimientos"] = lista;
    }
    return out;
}

// Pass the amount as positive for both types, since the sign is set here and a negative withdrawal
// would be stored as income. The id comes from the caller, and the period's state is not checked.
Json registrarMovimiento(Almacen &almacen, const Json &caja, const std::string &id, const std::string &tipo,
                         int64_t monto, const std::optional<std::string> &formaPago,
                         const std::optional<std::string> &nota, const Json &usuario, tiempo::Instante cuando) {
    Json m{{"id", id},
           {"caja_id", caja.at("id")},
           {"tipo", tipo},
           {"monto", tipo == "retiro" ? -monto : monto},
           {"forma_pago", formaPago ? Json(*formaPago) : Json()},
           {"nota", nota ? Json(*nota) : Json()},
           {"usuario", usuario.is_null() ? Json() : usuarios::firma(usuario)},
           {"created_at", tiempo::iso(cuando)}};
    almacen.guardar(kTipoMovimiento, m);
    return m;
}

Pago leerPago(const Json &cuerpo) {
    Validacion v(cuerpo);
    Pago pago;
    pago.monto = v.entero("monto", 1);
    // These are the four methods that claveDeTotal() names, so a payment read here cannot end up
    // in the current-account total.
    pago.formaPago = v.opcion("forma_pago", {"efectivo", "tarjeta", "transferencia", "mercado_pago"});
    pago.nota = v.textoOpcional("nota");
    pago.deviceId = v.texto("device_id");
    v.terminar();
    return pago;
}

// Works on its own copy of the period, so the caller must go on with the returned one.
Json cerrar(Almacen &almacen, Json caja, int64_t declarado, tiempo::Instante cuando) {
    const Json r = resumen(almacen, caja);
    const int64_t calculado = r.at("total_efectivo");
    caja["estado"] = "cerrada";
    caja["monto_final_declarado"] = declarado;
    caja["monto_final_calculado"] = calculado;
    // Negative when money is missing: 1550 counted against 1600 expected gives -50.
    caja["diferencia"] = declarado - calculado;
    caja["cerrada_at"] = tiempo::iso(cuando);
    caja["resumen"] = r;
    almacen.guardar(kTipo, caja);
    return caja;
}

} // namespace standin::caja
