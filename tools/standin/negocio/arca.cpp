/*
 * Builds the voucher of a sale from the stored configuration, the customer and the sale's own
 * amounts. facturar() drives the rest: the issuer's and receiver's tax conditions choose the
 * letter, the letter chooses the type, and the type with the point of sale chooses the number
 * sequence. VAT is split out only when the issuer is "responsable_inscripto". The finished voucher
 * is written into the caller's sale and saved with it, so the sale document is where it lives.
 */
#include "negocio/arca.h"

#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/clientes.h"
#include "negocio/ventas.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace standin::arca {

namespace {

// Reading and saving share this one metadata key, which holds the whole configuration as JSON
// text.
const char *const kClave = "arca_configuracion";

// Drops separators so that the length alone can classify a document: "20-12345678-9" becomes
// eleven digits and "12.345.678" becomes eight.
std::string soloDigitos(const std::string &texto) {
    std::string out;
    for (char c : texto)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

// These defaults describe a sale with no identified customer, and receptorDe() returns them
// untouched when the sale names none or the customer is not found.
struct Receptor {
    int64_t docTipo = 99;
    std::string docNro = "0";
    int64_t condicion = 5;
    bool inscripto = false;
};

Receptor receptorDe(const Almacen &almacen, const Json &venta) {
    Receptor r;
    // The default covers a missing key and is_string() covers a null one, so the at() below cannot
    // fail.
    if (!venta.value("cliente_id", Json()).is_string()) return r;
    const auto cliente = almacen.leer(clientes::kTipo, venta.at("cliente_id"));
    if (!cliente) return r;
    const std::string documento = soloDigitos(texto(*cliente, "dni_cuit"));
    // Eleven digits give type 80 and any other non-empty number gives 96. With no digits at all,
    // the default 99 and "0" stay.
    if (documento.size() == 11) r.docTipo = 80, r.docNro = documento;
    else if (!documento.empty()) r.docTipo = 96, r.docNro = documento;
    const std::string condicion = texto(*cliente, "condicion_iva");
    r.condicion = condicion == "responsable_inscripto" ? 1 : condicion == "exento" ? 4 : condicion == "monotributista" ? 6 : 5;
    // Both parts are required: a customer registered as "responsable_inscripto" but without an
    // eleven-digit document is not treated as such, and facturar() then picks letter B instead of
    // A.
    r.inscripto = r.condicion == 1 && r.docTipo == 80;
    return r;
}

// The VAT contained in each line's amount (after the sale's discount), by rate.
Json detalleDeIva(const Json &venta, int64_t &neto, int64_t &iva) {
    // The map is ordered, so the detail lists the rates from lowest to highest, with one entry for
    // each rate however many lines share it.
    std::map<double, std::pair<int64_t, int64_t>> porAlicuota; // rate -> base, amount
    const int64_t subtotal = venta.at("subtotal");
    const int64_t total = venta.at("total");
    for (const Json &i : venta.at("items")) {
        const double alicuota = i.value("alicuota_iva", Json(21.0)).is_number() ? i.at("alicuota_iva").get<double>() : 21.0;
        // Spreads the sale's discount over the lines in proportion. With a subtotal of 1000 and a
        // total of 900, a line of 1000 counts as 900. A zero subtotal gives 0 and avoids dividing
        // by it.
        const int64_t importe = subtotal > 0 ? ventas::redondear(i.at("subtotal").get<int64_t>() * total, subtotal) : 0;
        // Prices include VAT, so the base is found by dividing: 900 at 21 % gives 744. The tax is
        // taken as the remainder, 156, so that base and tax add up to the line's amount exactly
        // despite the rounding.
        const int64_t base = int64_t(std::llround(double(importe) / (1.0 + alicuota / 100.0)));
        porAlicuota[alicuota].first += base;
        porAlicuota[alicuota].second += importe - base;
    }
    Json detalle = Json::array();
    neto = iva = 0;
    for (const auto &[alicuota, montos] : porAlicuota) {
        detalle.push_back(Json{{"alicuota", alicuota}, {"base", montos.first}, {"importe", montos.second}});
        neto += montos.first;
        iva += montos.second;
    }
    return detalle;
}

// Picks the digits out of a fresh token and stops at n. A token with too few digits is filled up
// with sevens, so the length is right in either case.
std::string cifras(int n) {
    std::string out;
    const std::string azar = secretos::token();
    for (char c : azar) {
        if (c >= '0' && c <= '9') out.push_back(c);
        if (int(out.size()) == n) break;
    }
    while (int(out.size()) < n) out.push_back('7');
    return out;
}

} // namespace

// Nothing stored gives an empty optional, which is different from a stored configuration that is
// switched off. Text that is not JSON makes the parse throw.
std::optional<Json> configuracion(const Almacen &almacen) {
    const auto texto = almacen.meta(kClave);
    if (!texto) return std::nullopt;
    return Json::parse(*texto);
}

void guardarConfiguracion(Almacen &almacen, const Json &configuracion) { almacen.meta(kClave, configuracion.dump()); }

// False both when nothing is configured and when "activo" is absent. facturar() does not consult
// this, so the decision to invoice belongs to its caller.
bool activo(const Almacen &almacen) {
    const auto c = configuracion(almacen);
    return c && c->value("activo", false);
}

Json facturar(Almacen &almacen, Json &venta, const std::string &baseUrl) {
    // Without a stored configuration the empty object leads to letter C, point of sale 1 and the
    // "homologacion" environment.
    const Json config = configuracion(almacen).value_or(Json::object());
    const std::string emisor = texto(config, "condicion_iva");
    const Receptor receptor = receptorDe(almacen, venta);
    const bool discrimina = emisor == "responsable_inscripto";
    const std::string letra = !discrimina ? "C" : receptor.inscripto ? "A" : "B";
    const int64_t tipo = letra == "A" ? 1 : letra == "B" ? 6 : 11;
    const int64_t puntoVenta = config.value("punto_venta", int64_t(1));
    // Each pair of point of sale and type counts separately: letter B at point 1 uses the key
    // "comprobante:1:6".
    const int64_t numero = almacen.siguiente("comprobante:" + std::to_string(puntoVenta) + ":" + std::to_string(tipo));
    // For letter C these values stand: the whole total is net, the VAT is zero and the detail is
    // an empty list.
    int64_t neto = venta.at("total"), iva = 0;
    Json detalle = Json::array();
    if (discrimina) detalle = detalleDeIva(venta, neto, iva);
    char numeroCompleto[32];
    // Five and eight are minimum widths padded with zeros: point 1 and number 42 give
    // "00001-00000042".
    std::snprintf(numeroCompleto, sizeof numeroCompleto, "%05lld-%08lld", static_cast<long long>(puntoVenta),
                  static_cast<long long>(numero));
    const std::string hoy = tiempo::fecha(tiempo::hoy());
    Json comprobante{{"id", secretos::uuid()},
                     {"estado", "autorizado"},
                     {"letra", letra},
                     {"tipo", tipo},
                     {"nombre_tipo", "Factura " + letra},
                     {"punto_venta", puntoVenta},
                     {"numero", numero},
                     {"numero_completo", numeroCompleto},
                     {"fecha", hoy},
                     {"importe_total", venta.at("total")},
                     {"importe_neto", neto},
                     {"importe_iva", iva},
                     {"iva_detalle", detalle},
                     {"doc_tipo", receptor.docTipo},
                     {"doc_nro", receptor.docNro},
                     {"condicion_iva_receptor", receptor.condicion},
                     {"ambiente", config.value("ambiente", "homologacion")},
                     {"cae", cifras(14)},
                     {"cae_vence", tiempo::fecha(tiempo::hoy() + std::chrono::days(10))},
                     {"error", nullptr}};
    // Added after construction because the address contains the id generated inside the
    // initialiser.
    comprobante["qr_url"] = baseUrl + "/facturas/" + texto(comprobante, "id");
    // The caller's object changes too, and the whole of it is saved, so it must be the complete,
    // current sale and not an extract.
    venta["comprobante_arca"] = comprobante;
    almacen.guardar(ventas::kTipo, venta);
    return comprobante;
}

} // namespace standin::arca
