#include "negocio/arca.h"

#include "core/almacen.h"
#include "core/secretos.h"
#include "core/tiempo.h"
#include "negocio/ventas.h"

#include <cstdio>

namespace standin::arca {

namespace {

const char *const kConfiguracion = "arca_configuracion";

std::string ceros(int64_t n, int ancho) {
    char out[32];
    std::snprintf(out, sizeof out, "%0*lld", ancho, static_cast<long long>(n));
    return out;
}

std::string base64(const std::string &bytes) {
    static const char *const tabla = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t resto = std::min<size_t>(3, bytes.size() - i);
        uint32_t n = 0;
        for (size_t j = 0; j < 3; ++j) n = (n << 8) | (j < resto ? static_cast<unsigned char>(bytes[i + j]) : 0);
        for (size_t j = 0; j < 4; ++j) out += j <= resto ? tabla[(n >> (18 - 6 * j)) & 63] : '=';
    }
    return out;
}

std::string serie(int64_t puntoVenta, int64_t tipo) {
    return "factura_" + std::to_string(puntoVenta) + "_" + std::to_string(tipo);
}

} // namespace

int64_t ultimoNumero(const Almacen &almacen, int64_t puntoVenta, int64_t tipo) {
    return std::stoll(almacen.meta("ultima_" + serie(puntoVenta, tipo)).value_or("0"));
}

std::optional<Json> configuracion(const Almacen &almacen) {
    const auto texto = almacen.meta(kConfiguracion);
    if (!texto) return std::nullopt;
    return Json::parse(*texto);
}

void guardarConfiguracion(Almacen &almacen, const Json &c) { almacen.meta(kConfiguracion, c.dump()); }

bool activo(const Almacen &almacen) {
    const auto c = configuracion(almacen);
    return c && c->value("activo", false);
}

Json facturar(Almacen &almacen, Json &venta) {
    if (venta.contains("comprobante_arca") && venta["comprobante_arca"].is_object() &&
        venta["comprobante_arca"].value("estado", "") == "autorizado")
        return venta["comprobante_arca"];
    const auto c = configuracion(almacen);
    if (!c || !c->value("activo", false)) throw conflicto("La facturación electrónica no está activa.");

    // A monotributista or an exempt business issues C; a registered one B (final consumers).
    const bool inscripto = c->value("condicion_iva", "") == "responsable_inscripto";
    const std::string letra = inscripto ? "B" : "C";
    const int64_t tipo = inscripto ? 6 : 11;
    const int64_t total = venta.at("total").get<int64_t>();
    const int64_t neto = inscripto ? ventas::redondear(total * 100, 121) : total;
    const int64_t puntoVenta = c->value("punto_venta", int64_t(1));
    const int64_t numero = almacen.siguiente(serie(puntoVenta, tipo));
    almacen.meta("ultima_" + serie(puntoVenta, tipo), std::to_string(numero));
    const std::string cae = "7" + ceros(static_cast<int64_t>(std::stoull(secretos::token().substr(0, 12), nullptr, 16) %
                                                             10000000000000LL),
                                        13);
    const std::string fecha = tiempo::fecha(tiempo::hoy());
    const Json qr{{"ver", 1}, {"fecha", fecha}, {"cuit", c->value("cuit", "")}, {"ptoVta", puntoVenta},
                  {"tipoCmp", tipo}, {"nroCmp", numero}, {"importe", total / 100.0}, {"moneda", "PES"},
                  {"ctz", 1}, {"tipoDocRec", 99}, {"nroDocRec", 0}, {"tipoCodAut", "E"}, {"codAut", cae}};
    Json comprobante{{"id", secretos::uuid()},
                     {"estado", "autorizado"},
                     {"letra", letra},
                     {"tipo", tipo},
                     {"nombre_tipo", "Factura " + letra},
                     {"punto_venta", puntoVenta},
                     {"numero", numero},
                     {"numero_completo", ceros(puntoVenta, 4) + "-" + ceros(numero, 8)},
                     {"fecha", fecha},
                     {"importe_total", total},
                     {"importe_neto", neto},
                     {"importe_iva", total - neto},
                     {"doc_tipo", 99},
                     {"doc_nro", "0"},
                     {"condicion_iva_receptor", 5},
                     {"ambiente", c->value("ambiente", "homologacion")},
                     {"cae", cae},
                     {"cae_vence", tiempo::fecha(tiempo::hoy() + std::chrono::days(10))},
                     {"qr_url", "https://www.arca.gob.ar/fe/qr/?p=" + base64(qr.dump())},
                     {"error", nullptr},
                     {"iva_detalle", inscripto ? Json::array({{{"alicuota", 21}, {"base", neto}, {"importe", total - neto}}})
                                               : Json::array()}};
    venta["comprobante_arca"] = comprobante;
    almacen.guardar(ventas::kTipo, venta);
    return comprobante;
}

} // namespace standin::arca
