// Electronic invoicing: the status, the configuration with its certificate, the connection
// test, and the invoice of a sale with its public link.
#include "core/almacen.h"
#include "core/codificacion.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/arca.h"
#include "negocio/ventas.h"

namespace standin::rutas_arca {

// Serves electronic invoicing from one stored configuration, which the handlers read as JSON,
// change and save whole. The setup has an order: guardar stores the fiscal data, pedidoCertificado
// marks the key as present, subirCertificado then accepts a certificate, and after that guardar
// lets "activo" become true. facturar needs that active state and passes the sale on, while enlace
// and paginaFactura read the "comprobante_arca" kept on the sale. This helper answers a conflict
// when there is no configuration, so the later steps can't run before the first.
Json configuracionOFallar(const Almacen &almacen) {
    auto c = arca::configuracion(almacen);
    if (!c) throw conflicto("Primero cargá los datos fiscales del comercio.");
    return std::move(*c);
}

Respuesta estado(const Peticion &, Almacen &almacen) {
    const auto c = arca::configuracion(almacen);
    // A business without fiscal data is a normal case here: the answer is "activo" false and no
    // other field.
    if (!c) return Respuesta::json(Json{{"activo", false}});
    Json out{{"activo", c->value("activo", false)}};
    for (const char *clave : {"ambiente", "condicion_iva", "razon_social", "cuit", "domicilio", "ingresos_brutos",
                              "inicio_actividades"})
        out[clave] = c->value(clave, Json());
    return Respuesta::json(out);
}

// Answers JSON null, not an error, while no fiscal data is stored.
Respuesta configuracion(const Peticion &, Almacen &almacen) {
    return Respuesta::json(arca::configuracion(almacen).value_or(Json()));
}

Respuesta guardar(const Peticion &p, Almacen &almacen) {
    // Starts from the stored configuration so that the key and certificate marks, which the form
    // doesn't carry, survive an edit.
    Json c = arca::configuracion(almacen).value_or(Json{{"tiene_clave", false}, {"tiene_certificado", false}});
    Validacion v(p.cuerpo);
    const std::string cuit = v.texto("cuit");
    // Digits only: eleven digits written with two hyphens have 13 characters and are refused. An
    // empty text is not checked here.
    if (!cuit.empty() && (cuit.size() != 11 || cuit.find_first_not_of("0123456789") != std::string::npos))
        v.error("cuit", "El CUIT debe tener 11 dígitos.");
    c["cuit"] = cuit;
    c["razon_social"] = v.texto("razon_social");
    c["condicion_iva"] = v.opcion("condicion_iva", {"monotributista", "responsable_inscripto", "exento"});
    c["punto_venta"] = v.entero("punto_venta", 1, 99998);
    c["concepto"] = v.enteroOpcional("concepto", 1, 3).value_or(1);
    c["ambiente"] = v.opcionOpcional("ambiente", {"homologacion", "produccion"}).value_or("homologacion");
    // A field left out of the body becomes null, so saving without it clears the earlier value.
    for (const char *clave : {"domicilio", "ingresos_brutos"}) {
        const auto t = v.textoOpcional(clave);
        c[clave] = t ? Json(*t) : Json();
    }
    const auto inicio = v.fechaOpcional("inicio_actividades");
    c["inicio_actividades"] = inicio ? Json(tiempo::fecha(*inicio)) : Json();
    // Leaving "activo" out keeps the stored value. True needs a certificate uploaded earlier;
    // false is accepted without one.
    if (const auto activo = v.booleanoOpcional("activo")) {
        if (*activo && !c.value("tiene_certificado", false))
            v.error("activo", "Cargá el certificado de ARCA antes de activar la factura electrónica.");
        c["activo"] = *activo;
    }
    // Up to here only the local copy has changed, so a refused form leaves the stored
    // configuration as it was.
    v.terminar();
    if (!c.contains("activo")) c["activo"] = false;
    arca::guardarConfiguracion(almacen, c);
    return Respuesta::json(c);
}

Respuesta pedidoCertificado(const Peticion &, Almacen &almacen) {
    Json c = configuracionOFallar(almacen);
    // subirCertificado refuses a certificate until this mark is saved. The request text itself is
    // built for the answer and not kept, so a second call builds it again.
    c["tiene_clave"] = true;
    arca::guardarConfiguracion(almacen, c);
    std::string cuerpo;
    for (int i = 0; i < 4; ++i) cuerpo += secretos::token() + "\n";
    return Respuesta::json(Json{{"archivo", "pedido-" + texto(c, "cuit") + ".csr"},
                                {"csr", "-----BEGIN CERTIFICATE REQUEST-----\n" + cuerpo + "-----END CERTIFICATE REQUEST-----\n"}});
}

Respuesta subirCertificado(const Peticion &p, Almacen &almacen) {
    Json c = configuracionOFallar(almacen);
    Validacion v(p.cuerpo);
    const std::string certificado = v.texto("certificado");
    // The opening marker may stand anywhere in the text, so lines before it are accepted.
    if (!certificado.empty() && certificado.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
        v.error("certificado", "El archivo no es un certificado (PEM).");
    if (!c.value("tiene_clave", false)) v.error("certificado", "Primero generá el pedido de certificado.");
    v.terminar();
    c["tiene_certificado"] = true;
    // Counted from the start of today, so uploads on the same day get the same expiry, 730 days
    // on.
    c["certificado_vence"] = tiempo::iso(tiempo::inicio(tiempo::hoy() + std::chrono::days(730)));
    arca::guardarConfiguracion(almacen, c);
    return Respuesta::json(c);
}

Respuesta probar(const Peticion &, Almacen &almacen) {
    const Json c = configuracionOFallar(almacen);
    if (!c.value("tiene_certificado", false)) throw conflicto("Falta el certificado de ARCA.");
    Json ultimos = Json::object();
    // Reads one counter per invoice type at the configured point of sale: point 3 and type 6 give
    // the key "serie:comprobante:3:6". A counter not yet stored reads as 0.
    for (const int tipo : {1, 6, 11})
        ultimos[std::to_string(tipo)] = std::stoll(almacen.meta("serie:comprobante:" + std::to_string(c.value("punto_venta", 1)) + ":" +
                                                                std::to_string(tipo))
                                                        .value_or("0"));
    return Respuesta::json(Json{{"message", "Conexión con ARCA correcta (" + texto(c, "ambiente") + ")."}, {"ultimos", ultimos}});
}

Respuesta facturar(const Peticion &p, Almacen &almacen) {
    Json venta = almacen.leerOFallar(ventas::kTipo, p.param(0), "La venta no existe.");
    if (!arca::activo(almacen)) throw conflicto("La factura electrónica no está activa.");
    if (texto(venta, "estado") == "anulada") throw conflicto("La venta está anulada.");
    // An invoiced sale answers the invoice it has, so a repeated request doesn't issue another.
    // The cancelled check comes first, so a cancelled sale gets a conflict even when it has an
    // invoice.
    if (venta.value("comprobante_arca", Json()).is_object()) return Respuesta::json(venta.at("comprobante_arca"));
    return Respuesta::json(arca::facturar(almacen, venta, p.baseUrl));
}

Respuesta enlace(const Peticion &p, Almacen &almacen) {
    const Json venta = almacen.leerOFallar(ventas::kTipo, p.param(0), "La venta no existe.");
    const Json comprobante = venta.value("comprobante_arca", Json());
    if (!comprobante.is_object()) throw conflicto("La venta no tiene factura.");
    // The link leads to paginaFactura and carries the id of the invoice, not that of the sale.
    const std::string url = p.baseUrl + "/facturas/" + texto(comprobante, "id");
    return Respuesta::json(Json{{"enlace", url}, {"whatsapp", "https://wa.me/?text=" + url}});
}

using codificacion::html;

Respuesta paginaFactura(const Peticion &p, Almacen &almacen) {
    // Invoices live inside their sales, so finding one by its own id means going through the
    // sales.
    for (const Json &v : almacen.todos(ventas::kTipo)) {
        const Json c = v.value("comprobante_arca", Json());
        if (!c.is_object() || texto(c, "id") != p.param(0)) continue;
        char total[32];
        // The total is stored in cents: 123450 is shown as 1234.50.
        std::snprintf(total, sizeof total, "%.2f", double(c.at("importe_total").get<int64_t>()) / 100.0);
        return Respuesta::crudo("<!doctype html><meta charset=\"utf-8\"><title>Factura</title><h1>" +
                                    html(texto(c, "nombre_tipo")) + " " + html(texto(c, "numero_completo")) + "</h1><p>Total: $" +
                                    total + "</p><p>CAE " + html(texto(c, "cae")) + " (vence " + html(texto(c, "cae_vence")) + ")</p>",
                                "text/html; charset=utf-8");
    }
    throw noEncontrado("La factura no existe.");
}

// Changing the setup and testing the connection need an administrator. The invoice page is public
// so that a customer can open the link without signing in.
STANDIN_RUTAS(arca) {
    rutas.get("/arca/estado", estado);
    rutas.get("/arca/configuracion", configuracion);
    rutas.put("/arca/configuracion", guardar, Acceso::admin);
    rutas.post("/arca/pedido-certificado", pedidoCertificado, Acceso::admin);
    rutas.post("/arca/certificado", subirCertificado, Acceso::admin);
    rutas.post("/arca/probar", probar, Acceso::admin);
    rutas.post("/ventas/:id/facturar", facturar);
    rutas.post("/ventas/:id/factura/enlace", enlace);
    rutas.get("/facturas/:id", paginaFactura, Acceso::publico);
}

} // namespace standin::rutas_arca
