// The published version, the business's profile and logo, and the files
// the answers point at.
#include "core/almacen.h"
#include "core/codificacion.h"
#include "core/validacion.h"
#include "negocio/usuarios.h"


namespace standin::sistema {

// Serves the release data, lets an administrator edit the business profile and its logo, and hands
// stored files back to callers. A logo is kept as base64 text in a record of this type, while the
// profile gets only its URL; archivo later finds the record by the name at the end of that URL and
// decodes it. Both writers load the whole profile through usuarios, change their own keys and save
// it again.
const std::string kArchivo = "archivo";

Respuesta version(const Peticion &, Almacen &) {
    // The running build (3) is the latest: no update is offered.
    return Respuesta::json(Json{{"version", "1.0.0"},
                                {"ultima_build", 3},
                                {"minima_build", nullptr},
                                {"url_descarga", "https://velmora.app/descargas"},
                                {"notas", nullptr}});
}

Respuesta actualizarNegocio(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    Json negocio = usuarios::negocio(almacen);
    negocio["nombre_comercio"] = v.texto("nombre_comercio");
    // The three printer keys travel as a group. With none of them in the body the stored ones
    // stay; with at least one, all three are rewritten, so sending just the brand sets the port
    // and the baud rate to null.
    if (v.presente("impresora_fiscal_marca") || v.presente("impresora_fiscal_puerto") ||
        v.presente("impresora_fiscal_baud_rate")) {
        const auto marca = v.textoOpcional("impresora_fiscal_marca");
        const auto puerto = v.textoOpcional("impresora_fiscal_puerto");
        const auto baudios = v.enteroOpcional("impresora_fiscal_baud_rate", 1);
        negocio["impresora_fiscal_marca"] = marca ? Json(*marca) : Json();
        negocio["impresora_fiscal_puerto"] = puerto ? Json(*puerto) : Json();
        negocio["impresora_fiscal_baud_rate"] = baudios ? Json(*baudios) : Json();
    }
    v.terminar();
    usuarios::guardarNegocio(almacen, negocio);
    return Respuesta::json(negocio);
}

using codificacion::base64;
using codificacion::desdeBase64;

Respuesta subirLogo(const Peticion &p, Almacen &almacen) {
    const Parte *logo = p.parte("logo");
    if (!logo || logo->contenido.empty()) throw invalido("logo", "Elegí una imagen.");
    // The limit is 2,097,152 bytes, and a file of exactly that size passes.
    if (logo->contenido.size() > 2 * 1024 * 1024) throw invalido("logo", "La imagen no puede pesar más de 2 MB.");
    // The image type comes from the leading bytes, not from the name sent. It also decides the
    // extension and the content type that archivo answers with.
    const bool png = logo->contenido.rfind("\x89PNG", 0) == 0;
    const bool jpg = logo->contenido.rfind("\xFF\xD8\xFF", 0) == 0;
    if (!png && !jpg) throw invalido("logo", "El logo debe ser una imagen PNG o JPG.");
    const std::string nombre = "logo-" + std::to_string(almacen.siguiente("logo")) + (png ? ".png" : ".jpg");
    // The length saved is the one before encoding, because desdeBase64 takes it along with the
    // text.
    almacen.guardar(kArchivo, Json{{"id", nombre},
                                   {"tipo", png ? "image/png" : "image/jpeg"},
                                   {"largo", logo->contenido.size()},
                                   {"contenido", base64(logo->contenido)}});
    Json negocio = usuarios::negocio(almacen);
    negocio["logo_url"] = p.baseUrl + "/archivos/" + nombre;
    usuarios::guardarNegocio(almacen, negocio);
    return Respuesta::json(Json{{"logo_url", negocio["logo_url"]}});
}

Respuesta archivo(const Peticion &p, Almacen &almacen) {
    const Json a = almacen.leerOFallar(kArchivo, p.param(0), "El archivo no existe.");
    return Respuesta::crudo(desdeBase64(a.at("contenido"), a.at("largo")), a.at("tipo"));
}

STANDIN_RUTAS(sistema) {
    rutas.get("/app-version", version, Acceso::publico);
    rutas.get("/archivos/:nombre", archivo, Acceso::publico);
    rutas.put("/tenant", actualizarNegocio, Acceso::admin);
    rutas.post("/tenant/logo", subirLogo, Acceso::admin);
}

} // namespace standin::sistema
