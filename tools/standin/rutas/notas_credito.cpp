// Credit notes: made against a sale, and the list of every note.
#include "core/almacen.h"
#include "core/una_vez.h"
#include "core/validacion.h"
#include "negocio/listas.h"
#include "negocio/notas_credito.h"
#include "negocio/usuarios.h"
#include "negocio/ventas.h"

namespace standin::rutas_notas_credito {

// Turns a request to return goods into a credit note and lists the notes already made. The sale is
// looked up first, so an unknown sale is answered before the body is examined. The requested lines
// are then read with their errors gathered per line, and the note is issued only after validation
// ends.
std::vector<notas_credito::LineaDevuelta> lineasPedidas(Validacion &v) {
    const Json &items = v.lista("items");
    std::vector<notas_credito::LineaDevuelta> lineas;
    for (size_t n = 0; n < items.size(); ++n) {
        const std::string campo = "items." + std::to_string(n);
        const Json &item = items[n];
        // A line that is not an object is read as having an empty id and no quantity, so it is
        // reported under both fields instead of throwing on access.
        const std::string id = item.is_object() ? texto(item, "venta_item_id") : "";
        const auto cantidad = item.is_object() ? item.find("cantidad") : item.end();
        if (id.empty()) v.error(campo + ".venta_item_id", "Falta la línea de la venta.");
        // A line is kept only when its id and its quantity both hold. The checks are separate so
        // that one pass reports both problems.
        if (!item.is_object() || cantidad == item.end() || !cantidad->is_number_integer())
            v.error(campo + ".cantidad", "La cantidad debe ser un entero.");
        else if (!id.empty())
            lineas.push_back({id, cantidad->get<int64_t>()});
    }
    return lineas;
}

Respuesta crear(const Peticion &p, Almacen &almacen) {
    const Json venta = almacen.leerOFallar(ventas::kTipo, p.param(0), "La venta no existe.");
    Validacion v(p.cuerpo);
    const std::string motivo = v.texto("motivo");
    const std::vector<notas_credito::LineaDevuelta> lineas = lineasPedidas(v);
    v.terminar();
    Json nota = notas_credito::emitir(almacen, venta, lineas, motivo, p.usuario, tiempo::ahora());
    return Respuesta::json(std::move(nota), 201);
}

Respuesta listar(const Peticion &p, Almacen &almacen) {
    std::vector<Json> lista = almacen.todos(notas_credito::kTipo);
    listas::masNuevosPrimero(lista);
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 20));
}

STANDIN_RUTAS(notas_credito) {
    // unaVezPorId wraps the handler itself and the permission check wraps the two together.
    rutas.post("/ventas/:id/notas-credito", usuarios::conPermiso("ingresar_devoluciones", unaVezPorId(crear)));
    rutas.get("/notas-credito", listar);
}

} // namespace standin::rutas_notas_credito
