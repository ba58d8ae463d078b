// Electronic invoicing: the business's status and configuration, the certificate steps, the
// connection test, and the invoice of a sale with its public link.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/arca.h"
#include "negocio/usuarios.h"
#include "negocio/ventas.h"

namespace standin::rutas_arca {

Json configuracionOFallar(const Almacen &almacen) {
    const auto c = arca::configuracion(almacen);
    if (!c) throw conflicto("Primero cargá los datos fiscales del comercio.");
    return *c;
}

Respuesta estado(const Peticion &, Almacen &almacen) {
    const auto c = arca::configuracion(almacen);
    if (!c) return Respuesta::json(Json{{"activo", false}});
    Json e{{"activo", c->value("activo", false)}};
    for (const char *clave : {"ambiente", "condicion_iva", "razon_social", "cuit", "domicilio", "ingresos_brutos",
                              "inicio_actividades"})
        e[clave] = c->value(clave, Json());
    return Respuesta::json(e);
}

Respuesta verConfiguracion(const Peticion &, Almacen &almacen) {
    return Respuesta::json(arca::configuracion(almacen).value_or(Json()));
}

Respuesta guardar(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const std::string cuit = v.texto("cuit");
    if (!cuit.empty() && (cuit.size() != 11 || cuit.find_first_not_of("0123456789") != std::string::npos))
        v.error("cuit", "El CUIT tiene que tener 11 dígitos.");
    Json c = arca::configuracion(almacen).value_or(Json{{"tiene_clave", false}, {"tiene_certificado", false}});
    c["cuit"] = cuit;
    c["razon_social"] = v.texto("razon_social");
    c["condicion_iva"] = v.opcion("condicion_iva", {"monotributista", "responsable_inscripto", "exento"});
    c["punto_venta"] = v.entero("punto_venta", 1, 99998);
    c["concepto"] = v.enteroOpcional("concepto", 1, 3).value_or(1);
    c["ambiente"] = v.opcionOpcional("ambiente", {"homologacion", "produccion"}).value_or("homologacion");
    c["activo"] = v.booleanoOpcional("activo").value_or(false);
    const auto inicio = v.fechaOpcional("inicio_actividades");
    c["inicio_actividades"] = inicio ? Json(tiempo::fecha(*inicio)) : Json();
    for (const char *clave : {"ingresos_brutos", "domicilio"}) {
        const auto valor = v.textoOpcional(clave);
        c[clave] = valor ? Json(*valor) : Json();
    }
    v.terminar();
    arca::guardarConfiguracion(almacen, c);
    return Respuesta::json(c);
}

Respuesta probar(const Peticion &, Almacen &almacen) {
    const Json c = configuracionOFallar(almacen);
    if (!c.value("tiene_certificado", false)) throw conflicto("Todavía no cargaste el certificado de ARCA.");
    Json ultimos = Json::object();
    for (const int64_t tipo : {6, 11})
        ultimos[std::to_string(tipo)] = arca::ultimoNumero(almacen, c.value("punto_venta", int64_t(1)), tipo);
    return Respuesta::json(Json{{"message", "Conexión correcta con ARCA."}, {"ultimos", ultimos}});
}

Respuesta pedidoCertificado(const Peticion &, Almacen &almacen) {
    Json c = configuracionOFallar(almacen);
    c["tiene_clave"] = true;
    arca::guardarConfiguracion(almacen, c);
    const std::string csr = "-----BEGIN CERTIFICATE REQUEST-----\n" + secretos::token() + "\n" + secretos::token() +
                            "\n-----END CERTIFICATE REQUEST-----\n";
    return Respuesta::json(Json{{"archivo", "pedido-" + c.value("cuit", std::string("arca")) + ".csr"}, {"csr", csr}});
}

Respuesta subirCertificado(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const std::string certificado = v.texto("certificado");
    if (!certificado.empty() && certificado.find("BEGIN CERTIFICATE") == std::string::npos)
        v.error("certificado", "El archivo no es un certificado.");
    v.terminar();
    Json c = configuracionOFallar(almacen);
    if (!c.value("tiene_clave", false)) throw conflicto("Primero generá el pedido de certificado.");
    c["tiene_certificado"] = true;
    c["certificado_vence"] = tiempo::iso(tiempo::inicio(tiempo::hoy() + std::chrono::days(730)));
    arca::guardarConfiguracion(almacen, c);
    return Respuesta::json(c);
}

Respuesta facturar(const Peticion &p, Almacen &almacen) {
    Json venta = almacen.leerOFallar(ventas::kTipo, p.param(0), "La venta no existe.");
    if (texto(venta, "estado") == "anulada") throw conflicto("La venta está anulada.");
    return Respuesta::json(arca::facturar(almacen, venta));
}

Respuesta enlace(const Peticion &p, Almacen &almacen) {
    const Json venta = almacen.leerOFallar(ventas::kTipo, p.param(0), "La venta no existe.");
    if (!venta.contains("comprobante_arca") || !venta["comprobante_arca"].is_object())
        throw conflicto("La venta no tiene factura.");
    const std::string url = "https://velmora.example/facturas/" + texto(venta["comprobante_arca"], "id");
    return Respuesta::json(Json{{"enlace", url}, {"whatsapp", "https://wa.me/?text=" + url}});
}

STANDIN_RUTAS(arca) {
    rutas.get("/arca/estado", estado);
    rutas.get("/arca/configuracion", verConfiguracion, Acceso::admin);
    rutas.put("/arca/configuracion", guardar, Acceso::admin);
    rutas.post("/arca/probar", probar, Acceso::admin);
    rutas.post("/arca/pedido-certificado", pedidoCertificado, Acceso::admin);
    rutas.post("/arca/certificado", subirCertificado, Acceso::admin);
    rutas.post("/ventas/:id/facturar", usuarios::conPermiso("ingresar_ventas", facturar));
    rutas.post("/ventas/:id/factura/enlace", enlace);
}

} // namespace standin::rutas_arca
