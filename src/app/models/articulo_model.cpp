/*
 * Reads an article from JSON, mixing strict reads with a tolerant one for the VAT rate. A local
 * helper takes the amounts that may arrive with a fraction and brings them to whole 64-bit
 * numbers.
 */
#include "models/articulo_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"
#include "models/alicuota_iva.h"

#include <cmath>
#include <limits>

namespace {

// Any JSON number, a fraction truncated toward zero; none when missing or null. A value outside
// the 64-bit range fails.
std::optional<qint64> optTruncated(const Json &o, const char *key) {
    if (json_read::absent(o, key)) return std::nullopt;
    const Json &v = o.at(key);
    // Integers skip the double, which would lose digits above 2^53.
    if (v.is_number_integer()) return json_read::integer(o, key);
    // 12.9 becomes 12 and -12.9 becomes -12.
    const double d = std::trunc(json_read::number(o, key));
    // 2^63 is exactly representable; anything at or above it (or below -2^63) does not fit.
    constexpr double limit = 9223372036854775808.0;
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(d >= -limit && d < limit))
        throw json_read::TypeError(std::string("Respuesta inválida: \"") + key + "\" fuera de rango");
    return qint64(d);
}

} // namespace

ArticuloModel ArticuloModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    ArticuloModel a;
    a.id = text(json, "id");
    a.descripcion = text(json, "descripcion");
    a.codigoBarras = optText(json, "codigo_barras");
    a.marca = optText(json, "marca");
    a.rubro = optText(json, "rubro");
    a.imagenUrl = optText(json, "imagen_url");
    // These two results are dropped on purpose: the reads remain so that a value of the wrong type
    // still fails.
    optText(json, "codigo_interno");
    optBoolean(json, "activo");
    a.precioCosto = integer(json, "precio_costo");
    a.precioVenta = integer(json, "precio_venta");
    a.precioPromocional = optTruncated(json, "precio_promocional");
    a.promocionDesde = json_dates::optDateTime(json, "promocion_desde");
    a.promocionHasta = json_dates::optDateTime(json, "promocion_hasta");
    a.stockActual = optTruncated(json, "stock_actual");
    a.stockMinimo = optTruncated(json, "stock_minimo");
    const auto iva = json.find("alicuota_iva");
    // A missing key is passed as null and gives the default rate; a wrong type does not fail here.
    a.alicuotaIva = alicuota_iva::leer(iva == json.end() ? nullptr : &*iva);
    // Needs precioVenta, so it must stay after that read.
    a.precioVigente = optTruncated(json, "precio_vigente").value_or(a.precioVenta);
    a.promocionVigente = optBoolean(json, "promocion_vigente").value_or(false);
    return a;
}
