// Sales figures: today, this week, month and year; the last twelve months; the best sellers.
#include "core/almacen.h"
#include "negocio/ventas.h"

#include <algorithm>
#include <map>

namespace standin::estadisticas {

using namespace std::chrono;

// Weeks start on Monday. Subtracting weekdays gives 0 to 6 days, wrapping around: a Wednesday goes
// back 2 days, a Sunday 6, and a Monday stays where it is.
tiempo::Dia inicioDeSemana(tiempo::Dia d) { return d - (weekday(d) - Monday); }

tiempo::Dia inicioDeMes(tiempo::Dia d) {
    const year_month_day ymd(d);
    return sys_days(ymd.year() / ymd.month() / 1);
}

tiempo::Dia inicioDeAnio(tiempo::Dia d) { return sys_days(year_month_day(d).year() / January / 1); }

// Completed sales made on or after the day.
std::vector<Json> ventasDesde(const std::vector<Json> &todas, tiempo::Dia desde) {
    std::vector<Json> out;
    // The limit is turned into text once and compared with created_at as text, so both must share
    // a format that sorts in time order.
    const std::string limite = tiempo::iso(tiempo::inicio(desde));
    for (const Json &v : todas)
        if (texto(v, "estado") != "anulada" && texto(v, "created_at") >= limite) out.push_back(v);
    return out;
}

Json periodo(const Almacen &almacen, const std::vector<Json> &ventas, tiempo::Dia desde) {
    // Every key that sumar may touch has to start at 0 here, since it reads the old value as an
    // integer before adding. A new form of payment needs its own key, or the read fails on a null.
    Json r{{"total", 0},         {"cantidad", 0},      {"efectivo", 0},
           {"tarjeta", 0},       {"cuenta_corriente", 0}, {"transferencia", 0},
           {"mercado_pago_directo", 0}, {"mercado_pago", 0}, {"mercado_pago_sin_registrar", 0},
           {"mercado_pago_sin_registrar_cantidad", 0}};
    auto sumar = [&r](const char *clave, int64_t monto) { r[clave] = r[clave].get<int64_t>() + monto; };
    for (const Json &v : ventasDesde(ventas, desde)) {
        const int64_t total = v.at("total");
        const std::string forma = v.at("forma_pago");
        sumar("total", total);
        sumar("cantidad", 1);
        // "mercado_pago" is the part of "tarjeta" charged on the Point terminal.
        if (forma == "mercado_pago")
            sumar("mercado_pago_directo", total);
        else
            sumar(forma.c_str(), total);
        // A card sale of 10000 with an order id adds 10000 to total, to tarjeta and to
        // mercado_pago. The last is a breakdown of tarjeta, so adding the keys together would
        // count it twice. An id of "manual" is left out of the breakdown.
        if (forma == "tarjeta" && v.value("mp_order_id", Json()).is_string() && texto(v, "mp_order_id") != "manual")
            sumar("mercado_pago", total);
    }
    const std::string limite = tiempo::iso(tiempo::inicio(desde));
    // Approved charges not linked to a sale are reported in keys of their own and stay out of
    // total and cantidad, which count sales only.
    for (const Json &c : almacen.todos("point_cobro"))
        if (texto(c, "estado") == "aprobado" && !c.value("venta_id", Json()).is_string() &&
            texto(c, "created_at") >= limite) {
            sumar("mercado_pago_sin_registrar", c.at("monto"));
            sumar("mercado_pago_sin_registrar_cantidad", 1);
        }
    return r;
}

Respuesta resumen(const Peticion &, Almacen &almacen) {
    // The sales are read once for the four periods, while periodo reads the charges again on each
    // call. A sale made today counts in all four. The week can begin in the previous month, so its
    // total may be larger than the month's.
    const auto ventas = almacen.todos(ventas::kTipo);
    const tiempo::Dia hoy = tiempo::hoy();
    return Respuesta::json(Json{{"hoy", periodo(almacen, ventas, hoy)},
                                {"semana", periodo(almacen, ventas, inicioDeSemana(hoy))},
                                {"mes", periodo(almacen, ventas, inicioDeMes(hoy))},
                                {"anio", periodo(almacen, ventas, inicioDeAnio(hoy))}});
}

Respuesta mensuales(const Peticion &, Almacen &almacen) {
    const year_month actual = year_month_day(tiempo::hoy()).year() / year_month_day(tiempo::hoy()).month();
    std::map<std::string, std::pair<int64_t, int64_t>> porMes; // "YYYY-MM" -> total, count
    for (const Json &v : almacen.todos(ventas::kTipo)) {
        if (texto(v, "estado") == "anulada") continue;
        const auto t = tiempo::leerIso(texto(v, "created_at"));
        // A sale whose date cannot be parsed is left out, since it has no month to go to.
        if (!t) continue;
        // The month comes from the day given by diaDe, not from the text of created_at:
        // "2024-03-15" is cut to "2024-03". A month seen for the first time starts at zero for
        // both sums.
        auto &m = porMes[tiempo::fecha(tiempo::diaDe(*t)).substr(0, 7)];
        m.first += v.at("total").get<int64_t>();
        m.second += 1;
    }
    // The last six months, this one last.
    Json meses = Json::array();
    // In March 2024 this runs from October 2023 to March 2024; the subtraction on year_month takes
    // care of the change of year.
    for (int i = 5; i >= 0; --i) {
        const year_month ym = actual - months(i);
        const std::string clave = tiempo::fecha(sys_days(ym / 1)).substr(0, 7);
        const auto it = porMes.find(clave);
        // Months without sales are still listed, with zeros, so the answer has six entries
        // whatever the data.
        meses.push_back(Json{{"anio", int(ym.year())},
                             {"mes", unsigned(ym.month())},
                             {"total", it == porMes.end() ? 0 : it->second.first},
                             {"cantidad", it == porMes.end() ? 0 : it->second.second}});
    }
    return Respuesta::json(Json{{"meses", meses}});
}

Respuesta masVendidos(const Peticion &p, Almacen &almacen) {
    // Without the parameter the current month is used; a value other than the three below is
    // rejected.
    const std::string periodo = p.query("periodo").value_or("mes");
    const tiempo::Dia hoy = tiempo::hoy();
    tiempo::Dia desde;
    if (periodo == "dia") desde = hoy;
    else if (periodo == "mes") desde = inicioDeMes(hoy);
    else if (periodo == "anio") desde = inicioDeAnio(hoy);
    else throw invalido("periodo", "El período debe ser dia, mes o anio.");
    struct Suma {
        std::string descripcion;
        int64_t cantidad = 0, total = 0;
    };
    std::map<std::string, Suma> porArticulo;
    // ventasDesde returns copies, so the loop does not depend on the temporary list passed to it.
    for (const Json &v : ventasDesde(almacen.todos(ventas::kTipo), desde))
        for (const Json &i : v.at("items")) {
            // The first sale of an article creates its entry with zero sums.
            Suma &s = porArticulo[i.at("articulo_id")];
            // Overwritten on each line, so the description shown is that of the last sale visited,
            // even if the article was sold under several.
            s.descripcion = i.at("descripcion");
            s.cantidad += i.at("cantidad").get<int64_t>();
            s.total += i.at("subtotal").get<int64_t>();
        }
    // The map is ordered by article id, so it is copied to a vector that can be sorted by units
    // sold. The stable sort leaves ties in id order: A with 5, B with 8 and C with 5 come out as
    // B, A, C.
    std::vector<std::pair<std::string, Suma>> orden(porArticulo.begin(), porArticulo.end());
    std::stable_sort(orden.begin(), orden.end(), [](const auto &a, const auto &b) { return a.second.cantidad > b.second.cantidad; });
    Json productos = Json::array();
    // At most ten articles, and fewer when fewer were sold in the period.
    for (size_t i = 0; i < orden.size() && i < 10; ++i)
        productos.push_back(Json{{"articulo_id", orden[i].first},
                                 {"descripcion", orden[i].second.descripcion},
                                 {"cantidad_vendida", orden[i].second.cantidad},
                                 {"total_vendido", orden[i].second.total}});
    return Respuesta::json(Json{{"productos", productos}});
}

STANDIN_RUTAS(estadisticas) {
    rutas.get("/ventas/estadisticas", resumen);
    rutas.get("/ventas/estadisticas-mensuales", mensuales);
    rutas.get("/ventas/productos-mas-vendidos", masVendidos);
}

} // namespace standin::estadisticas
