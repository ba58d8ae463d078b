/*
 * Reads the common part of a requested line and builds the answered one. The price is handed in by
 * the caller and not taken from the article, so each kind of document can apply its own.
 */
#include "negocio/documentos.h"

#include "core/validacion.h"

namespace standin::documentos {

LineaPedida lineaPedida(Validacion &linea) {
    LineaPedida pedida;
    pedida.articuloId = linea.texto("articulo_id");
    pedida.cantidad = linea.entero("cantidad", 1, 1'000'000);
    return pedida;
}

Json linea(const std::string &articuloId, const Json &articulo, int64_t cantidad, int64_t precio) {
    return Json{{"articulo_id", articuloId},
                {"articulo", {{"id", articuloId}, {"descripcion", articulo.at("descripcion")}}},
                {"cantidad", cantidad},
                {"precio_unitario", precio},
                {"subtotal", cantidad * precio}};
}

} // namespace standin::documentos
