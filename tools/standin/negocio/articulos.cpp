/*
 * Works out which price applies to an article at a given moment and changes its stock. A promotion
 * wins over the sale price while its window is open, and publico() adds the outcome to a copy of
 * the article, leaving the stored fields as they are. Stock goes through moverStock(), which saves
 * the new quantity and a movement explaining it, so that the history can account for the figure.
 */
#include "negocio/articulos.h"

#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/usuarios.h"

namespace standin::articulos {

namespace {

// A missing or null date gives no value, which promocionVigente() reads as a window open on that
// side.
std::optional<tiempo::Instante> momentoDe(const Json &articulo, const char *clave) {
    const auto it = articulo.find(clave);
    if (it == articulo.end() || !it->is_string()) return std::nullopt;
    return tiempo::leerIso(it->get<std::string>());
}

} // namespace

bool promocionVigente(const Json &a, tiempo::Instante cuando) {
    // The contains() test must come first, because operator[] on a const object requires the key
    // to exist. A promotional price that is not an integer counts as no promotion.
    if (!a.contains("precio_promocional") || !a["precio_promocional"].is_number_integer()) return false;
    const auto desde = momentoDe(a, "promocion_desde");
    const auto hasta = momentoDe(a, "promocion_hasta");
    // Both ends are inclusive: the promotion holds at the very instants of "promocion_desde" and
    // "promocion_hasta".
    return !(desde && cuando < *desde) && !(hasta && cuando > *hasta);
}

int64_t precioVigente(const Json &a, tiempo::Instante cuando) {
    return promocionVigente(a, cuando) ? a["precio_promocional"].get<int64_t>() : a.at("precio_venta").get<int64_t>();
}

Json publico(const Json &articulo) {
    Json out = articulo;
    // One reading of the clock serves both fields, so the price and the flag cannot disagree when
    // a promotion starts or ends between the two calls.
    const auto ahora = tiempo::ahora();
    out["precio_vigente"] = precioVigente(articulo, ahora);
    out["promocion_vigente"] = promocionVigente(articulo, ahora);
    return out;
}

void moverStock(Almacen &almacen, const std::string &articuloId, int64_t cantidad, const std::string &motivo,
                const std::optional<std::string> &nota, const Json &usuario, tiempo::Instante cuando) {
    Json articulo = almacen.leerOFallar(kTipo, articuloId, "Artículo inexistente.");
    // A missing stock counts as 0 and no lower limit is applied: 3 with a quantity of -5 leaves
    // -2. A caller that must refuse a shortage has to check beforehand.
    articulo["stock_actual"] = articulo.value("stock_actual", int64_t(0)) + cantidad;
    // The article is read afresh here, so a copy held by the caller is out of date afterwards, and
    // saving it would undo both the stock and the version change.
    articulo["version"] = articulo.value("version", int64_t(1)) + 1;
    almacen.guardar(kTipo, articulo);
    almacen.guardar(kTipoMovimiento, Json{{"id", secretos::uuid()},
                                          {"articulo_id", articuloId},
                                          {"cantidad", cantidad},
                                          {"motivo", motivo},
                                          {"nota", nota ? Json(*nota) : Json()},
                                          {"usuario", usuario.is_null() ? Json() : usuarios::firma(usuario)},
                                          {"created_at", tiempo::iso(cuando)}});
}

} // namespace standin::articulos
