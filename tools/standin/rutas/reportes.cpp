// Sales reports by category, brand, customer zone and seller.
#include "core/almacen.h"
#include "negocio/clientes.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"
#include "negocio/ventas.h"

#include <algorithm>
#include <map>
#include <set>

namespace standin::reportes {

// Turns sales into report rows of count, total, cost and profit per label. Two scans feed the
// rows: one splits each sale among the categories or brands of its lines, the other files the
// whole sale under a single label, its zone or seller. Both leave out voided sales and those
// outside the requested range, then hand their map to the same sorting step. The zero defaults
// matter, because a label's first use in the map creates its row and adds to it at once.
struct Fila {
    int64_t cantidad = 0, total = 0, costo = 0;
};

// The map arrives in label order and the sort is stable, so rows with equal totals stay
// alphabetical. Profit is computed here: 1000 sold at a cost of 700 gives 300.
Json filasOrdenadas(const std::map<std::string, Fila> &grupos) {
    std::vector<std::pair<std::string, Fila>> orden(grupos.begin(), grupos.end());
    std::stable_sort(orden.begin(), orden.end(), [](const auto &a, const auto &b) { return a.second.total > b.second.total; });
    Json filas = Json::array();
    for (const auto &[etiqueta, f] : orden)
        filas.push_back(Json{{"etiqueta", etiqueta},
                             {"cantidad", f.cantidad},
                             {"total_vendido", f.total},
                             {"costo", f.costo},
                             {"ganancia", f.total - f.costo}});
    return filas;
}

// Null or any other non-text value takes the fallback; an empty string is still text and stays a
// label of its own.
std::string textoO(const Json &valor, const char *siNo) { return valor.is_string() ? valor.get<std::string>() : siNo; }

// Per article group ("rubro" or "marca"): the sales that hold it and what its lines add up to.
Respuesta porGrupoDeArticulo(const Peticion &p, Almacen &almacen, const char *clave, const char *sinGrupo) {
    const auto rango = listas::rangoPedido(p);
    std::map<std::string, Fila> grupos;
    for (const Json &v : almacen.todos(ventas::kTipo)) {
        if (texto(v, "estado") == "anulada" || !listas::dentroDe(v, rango)) continue;
        // Makes "cantidad" count sales, not lines or units. A sale with two lines of one brand and
        // one of another adds 1 to each brand, so the column can add up to more than the number of
        // sales.
        std::set<std::string> enEstaVenta;
        for (const Json &i : v.at("items")) {
            const std::string grupo = textoO(i.value(clave, Json()), sinGrupo);
            Fila &f = grupos[grupo];
            if (enEstaVenta.insert(grupo).second) f.cantidad += 1;
            f.total += i.at("subtotal").get<int64_t>();
            // A line without a unit cost counts as cost 0, so its whole subtotal shows as profit.
            // The default is int64_t because value() returns the type of its default.
            f.costo += i.value("costo_unitario", int64_t(0)) * i.at("cantidad").get<int64_t>();
        }
    }
    return Respuesta::json(filasOrdenadas(grupos));
}

// Sales per label of the whole sale (the customer's zone, the seller).
template <typename Etiqueta> Respuesta porVenta(const Peticion &p, Almacen &almacen, Etiqueta etiquetaDe) {
    const auto rango = listas::rangoPedido(p);
    std::map<std::string, Fila> grupos;
    for (const Json &v : almacen.todos(ventas::kTipo)) {
        if (texto(v, "estado") == "anulada" || !listas::dentroDe(v, rango)) continue;
        Fila &f = grupos[etiquetaDe(v)];
        f.cantidad += 1;
        // Uses the sale's own total, where the article reports add up line subtotals.
        f.total += v.at("total").get<int64_t>();
        for (const Json &i : v.at("items")) f.costo += i.value("costo_unitario", int64_t(0)) * i.at("cantidad").get<int64_t>();
    }
    return Respuesta::json(filasOrdenadas(grupos));
}

Respuesta porRubro(const Peticion &p, Almacen &almacen) { return porGrupoDeArticulo(p, almacen, "rubro", "Sin rubro"); }

Respuesta porMarca(const Peticion &p, Almacen &almacen) { return porGrupoDeArticulo(p, almacen, "marca", "Sin marca"); }

Respuesta porZona(const Peticion &p, Almacen &almacen) {
    return porVenta(p, almacen, [&almacen](const Json &v) -> std::string {
        // A sale without a customer is kept apart from one whose customer has no zone or is gone.
        // The zone is read from the customer's present record, so changing it also moves that
        // customer's past sales.
        if (!v.value("cliente_id", Json()).is_string()) return "Sin cliente";
        const auto cliente = almacen.leer(clientes::kTipo, v.at("cliente_id"));
        return cliente ? textoO(cliente->value("zona", Json()), "Sin zona") : "Sin zona";
    });
}

Respuesta porVendedor(const Peticion &p, Almacen &almacen) {
    // The seller's name is the one saved in the sale; the empty object covers sales that hold no
    // seller.
    return porVenta(p, almacen, [](const Json &v) { return textoO(v.value("vendedor", Json::object()).value("name", Json()), "Sin vendedor"); });
}

STANDIN_RUTAS(reportes) {
    rutas.get("/reportes/ventas-por-rubro", usuarios::conPermiso("ver_reportes", porRubro));
    rutas.get("/reportes/ventas-por-marca", usuarios::conPermiso("ver_reportes", porMarca));
    rutas.get("/reportes/ventas-por-zona", usuarios::conPermiso("ver_reportes", porZona));
    rutas.get("/reportes/ventas-por-vendedor", usuarios::conPermiso("ver_reportes", porVendedor));
}

} // namespace standin::reportes
