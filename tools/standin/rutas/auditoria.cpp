// The business's change log: every change entry recorded (members, plans, assignments...),
// newest first, of one kind of record or of all.
#include "core/almacen.h"
#include "negocio/listas.h"

namespace standin::auditoria {

Respuesta listar(const Peticion &p, Almacen &almacen) {
    const auto entidad = p.query("entidad");
    std::vector<Json> entradas;
    for (Json &c : almacen.todos("socio_cambio"))
        if (!entidad || texto(c, "entidad") == *entidad) entradas.push_back(std::move(c));
    listas::masNuevosPrimero(entradas);
    return Respuesta::json(listas::pagina(std::move(entradas), listas::paginaPedida(p), 20));
}

STANDIN_RUTAS(auditoria) { rutas.get("/gimnasio/auditoria", listar, Acceso::admin); }

} // namespace standin::auditoria
