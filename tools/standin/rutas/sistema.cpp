// The published version, the business's profile and logo, and the files
// the answers point at.
#include "core/almacen.h"
#include "core/validacion.h"
#include "negocio/usuarios.h"

#include <openssl/evp.h>

namespace standin::sistema {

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

std::string base64(const std::string &bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                  reinterpret_cast<const unsigned char *>(bytes.data()), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

std::string desdeBase64(const std::string &texto, size_t largo) {
    std::string out(3 * (texto.size() / 4) + 3, '\0');
    EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()), reinterpret_cast<const unsigned char *>(texto.data()),
                    int(texto.size()));
    out.resize(largo);
    return out;
}

Respuesta subirLogo(const Peticion &p, Almacen &almacen) {
    const Parte *logo = p.parte("logo");
    if (!logo || logo->contenido.empty()) throw invalido("logo", "Elegí una imagen.");
    if (logo->contenido.size() > 2 * 1024 * 1024) throw invalido("logo", "La imagen no puede pesar más de 2 MB.");
    const bool png = logo->contenido.rfind("\x89PNG", 0) == 0;
    const bool jpg = logo->contenido.rfind("\xFF\xD8\xFF", 0) == 0;
    if (!png && !jpg) throw invalido("logo", "El logo debe ser una imagen PNG o JPG.");
    const std::string nombre = "logo-" + std::to_string(almacen.siguiente("logo")) + (png ? ".png" : ".jpg");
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
