// The notices of the top bar and the home page: short stock, Point charges no sale records,
// memberships about to expire.
#include "core/almacen.h"
#include "negocio/articulos.h"
#include "negocio/membresias.h"

namespace standin::notificaciones {

// Computes the notices afresh on each request from three separate scans: articles, Point charges
// and memberships. Each scan counts its cases and adds at most one notice, and none when the count
// is zero, so the order of the answer is fixed.
Json aviso(const char *tipo, const char *nivel, const std::string &titulo, const std::string &detalle, int64_t cantidad) {
    return Json{{"tipo", tipo}, {"nivel", nivel}, {"titulo", titulo}, {"detalle", detalle}, {"cantidad", cantidad}};
}

std::string plural(int64_t n, const char *uno, const char *varios) {
    // Only exactly 1 takes the singular; 0 takes the plural form.
    return std::to_string(n) + " " + (n == 1 ? uno : varios);
}

Respuesta listar(const Peticion &, Almacen &almacen) {
    Json data = Json::array();
    int64_t bajos = 0, sinStock = 0;
    for (const Json &a : almacen.todos(articulos::kTipo)) {
        // An article without an integer minimum is not watched, even when its stock is zero.
        if (!a.value("stock_minimo", Json()).is_number_integer()) continue;
        const int64_t actual = a.value("stock_actual", int64_t(0));
        // Reaching the minimum already counts as low: with a minimum of 5, a stock of 5 is counted
        // and 6 is not.
        if (actual > a.at("stock_minimo").get<int64_t>()) continue;
        ++bajos;
        // These are a subset of the low ones, which is why the text subtracts them. Five low with
        // two of them empty reads as 2 without stock and 3 at the minimum, with cantidad 5.
        if (actual <= 0) ++sinStock;
    }
    if (bajos > 0)
        data.push_back(aviso("stock", sinStock > 0 ? "alerta" : "aviso", "Stock bajo",
                             plural(sinStock, "artículo sin stock", "artículos sin stock") + " y " +
                                 plural(bajos - sinStock, "en el mínimo", "en el mínimo"),
                             bajos));
    int64_t cobrosSinVenta = 0;
    for (const Json &c : almacen.todos("point_cobro"))
        if (texto(c, "estado") == "aprobado" && !c.value("venta_id", Json()).is_string()) ++cobrosSinVenta;
    if (cobrosSinVenta > 0)
        data.push_back(aviso("point", "alerta", "Cobros con Point sin venta",
                             plural(cobrosSinVenta, "cobro aprobado no tiene venta", "cobros aprobados no tienen venta"),
                             cobrosSinVenta));
    int64_t porVencer = 0;
    const auto hoy = tiempo::hoy();
    for (const Json &m : almacen.todos(membresias::kTipo)) {
        if (texto(m, "estado") == "cancelada") continue;
        const int64_t dias = membresias::diasRestantes(m, hoy);
        // Both ends are included, so a membership with 0 days left is still counted and one with a
        // negative number is not.
        if (dias >= 0 && dias <= 7) ++porVencer;
    }
    if (porVencer > 0)
        data.push_back(aviso("vencimientos", "aviso", "Cuotas por vencer",
                             plural(porVencer, "membresía vence", "membresías vencen") + " esta semana", porVencer));
    // The total is the number of notices, at most three, not the sum of their quantities.
    return Respuesta::json(Json{{"total", data.size()}, {"data", data}});
}

STANDIN_RUTAS(notificaciones) { rutas.get("/notificaciones", listar); }

} // namespace standin::notificaciones
