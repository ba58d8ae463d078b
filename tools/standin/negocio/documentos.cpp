#include "negocio/documentos.h"

namespace standin::documentos {

Json linea(const std::string &articuloId, const Json &articulo, int64_t cantidad, int64_t precio) {
    return Json{{"articulo_id", articuloId},
                {"articulo", {{"id", articuloId}, {"descripcion", articulo.at("descripcion")}}},
                {"cantidad", cantidad},
                {"precio_unitario", precio},
                {"subtotal", cantidad * precio}};
}

} // namespace standin::documentos
