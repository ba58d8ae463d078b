// Sales: create (also the replay of a sale made offline), list, one sale, void, and the
// credit notes of a sale.
#include "core/almacen.h"
#include "core/validacion.h"
#include "negocio/usuarios.h"
#include "negocio/arca.h"
#include "negocio/listas.h"
#include "negocio/ventas.h"

namespace standin::rutas_ventas {

using ventas::kTipo;

// Handles the HTTP side of sales: each handler reads the request, leaves the business rules to the
// ventas module and answers with the public form of what comes back. Creating and voiding are
// registered behind a permission of their own. A sale can be sent twice, so creation is keyed by
// the id in the body.
Respuesta crear(const Peticion &p, Almacen &almacen) {
    // Looked up before registrar runs, because afterwards the id may exist in either case. A
    // replay of a known id answers 200 and asks for no second invoice; a body without a string id
    // counts as new and gives 201.
    const bool nueva = !(p.cuerpo.is_object() && p.cuerpo.contains("id") && p.cuerpo["id"].is_string() &&
                         almacen.leer(kTipo, p.cuerpo["id"].get<std::string>()));
    Json venta = ventas::registrar(almacen, p.cuerpo, p.usuario);
    // An invoice ("F") is requested by the service itself once the sale is recorded.
    if (nueva && texto(venta, "tipo_comprobante") == "F" && arca::activo(almacen)) arca::facturar(almacen, venta, p.baseUrl);
    return Respuesta::json(ventas::publica(almacen, venta), nueva ? 201 : 200);
}

Respuesta listar(const Peticion &p, Almacen &almacen) {
    const auto estado = p.query("estado");
    std::vector<Json> lista;
    for (const Json &v : almacen.todos(kTipo))
        if (!estado || texto(v, "estado") == *estado) lista.push_back(ventas::publica(almacen, v, false));
    // Sorted before the page is cut, so that page one holds the newest sales.
    listas::masNuevosPrimero(lista);
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 30));
}

Respuesta ver(const Peticion &p, Almacen &almacen) {
    return Respuesta::json(ventas::publica(almacen, almacen.leerOFallar(kTipo, p.param(0), "La venta no existe.")));
}

Respuesta anular(const Peticion &p, Almacen &almacen) {
    Json venta = almacen.leerOFallar(kTipo, p.param(0), "La venta no existe.");
    Validacion v(p.cuerpo);
    const std::string motivo = v.texto("motivo");
    v.terminar();
    return Respuesta::json(ventas::publica(almacen, ventas::anular(almacen, std::move(venta), motivo, p.usuario)));
}

Respuesta notasCredito(const Peticion &p, Almacen &almacen) {
    // The result is dropped: the call makes an unknown sale fail instead of giving an empty list.
    almacen.leerOFallar(kTipo, p.param(0), "La venta no existe.");
    Json lista = Json::array();
    for (Json &n : almacen.todos("nota_credito"))
        if (texto(n, "venta_id") == p.param(0)) lista.push_back(std::move(n));
    return Respuesta::json(lista);
}

STANDIN_RUTAS(ventas) {
    rutas.post("/ventas", usuarios::conPermiso("ingresar_ventas", crear));
    rutas.get("/ventas", listar);
    rutas.get("/ventas/:id", ver);
    rutas.post("/ventas/:id/anular", usuarios::conPermiso("ingresar_devoluciones", anular));
    rutas.get("/ventas/:id/notas-credito", notasCredito);
}

} // namespace standin::rutas_ventas
