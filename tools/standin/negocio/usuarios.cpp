/*
 * Finds users by token or email, opens and closes their sessions, checks permissions and shapes
 * users for answers. abrirSesion stores a session under the token's hash; delToken and
 * cerrarSesion hash the token they receive to reach that same record. conPermiso wraps a handler
 * and judges the user carried by the request. The business record is found through an id kept in
 * the store's meta values.
 */
#include "negocio/usuarios.h"

#include "core/almacen.h"
#include "core/secretos.h"

#include <algorithm>

namespace standin::usuarios {

namespace {

const std::string kTipoToken = "token";
const std::string kTipoNegocio = "negocio";

std::string enMinusculas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

std::optional<Json> delToken(const Almacen &almacen, const std::string &token) {
    const auto sesion = almacen.leer(kTipoToken, secretos::sha256(token));
    if (!sesion) return std::nullopt;
    auto usuario = almacen.leer(kTipo, sesion->at("usuario_id").get<std::string>());
    // The user is read afresh at each call, so one whose status stops being "active" loses open
    // sessions without their records being deleted. A missing status counts as active.
    if (!usuario || usuario->value("status", "active") != "active") return std::nullopt;
    return usuario;
}

std::string abrirSesion(Almacen &almacen, const Json &usuario) {
    // The plain token exists only in this return value; the store cannot give it back later.
    const std::string token = secretos::token();
    // Kept by its hash only.
    almacen.guardar(kTipoToken, Json{{"id", secretos::sha256(token)}, {"usuario_id", usuario.at("id")}});
    return token;
}

void cerrarSesion(Almacen &almacen, const std::string &token) {
    almacen.borrar(kTipoToken, secretos::sha256(token));
}

std::optional<Json> porEmail(const Almacen &almacen, const std::string &email) {
    const std::string buscado = enMinusculas(email);
    // Goes through the stored users and returns the first match, folding case on both sides.
    for (Json &u : almacen.todos(kTipo))
        if (enMinusculas(texto(u, "email")) == buscado) return std::move(u);
    return std::nullopt;
}

bool esAdmin(const Json &usuario) { return texto(usuario, "rol") == kAdmin; }

bool tienePermiso(const Json &usuario, const std::string &permiso) {
    // Administrators pass before their permisos list is read, so it need not name anything.
    if (esAdmin(usuario)) return true;
    for (const Json &slug : usuario.value("permisos", Json::array()))
        if (slug == permiso) return true;
    return false;
}

Manejador conPermiso(const std::string &permiso, Manejador manejador) {
    // The returned handler owns copies of the permission and the inner handler, so it can outlive
    // this call. The check runs on each request, before the inner handler.
    return [permiso, manejador = std::move(manejador)](const Peticion &p, Almacen &almacen) {
        if (!tienePermiso(p.usuario, permiso)) throw prohibido();
        return manejador(p, almacen);
    };
}

// Any slug other than the administrator's is shown as "Cajero".
std::string nombreDeRol(const std::string &slug) { return slug == kAdmin ? "Administrador" : "Cajero"; }

Json publico(const Almacen &almacen, const Json &usuario) {
    const std::string rol = usuario.value("rol", kCajero);
    Json permisos = Json::array();
    // Stored permissions are plain slugs; the answer wraps each in an object.
    for (const auto &slug : usuario.value("permisos", Json::array())) permisos.push_back(Json{{"slug", slug}});
    const Json n = negocio(almacen);
    return Json{{"id", usuario.at("id")},
                {"name", usuario.at("name")},
                {"email", usuario.at("email")},
                {"avatar_url", usuario.value("avatar_url", Json())},
                {"contrato_pendiente", usuario.value("contrato_pendiente", Json())},
                {"roles", Json::array({Json{{"slug", rol}, {"name", nombreDeRol(rol)}}})},
                {"permissions", permisos},
                {"tenant",
                 Json{{"id", n.at("id")},
                      {"nombre_comercio", n.at("nombre_comercio")},
                      {"logo_url", n.value("logo_url", Json())},
                      {"impresora_fiscal_marca", n.value("impresora_fiscal_marca", Json())},
                      {"impresora_fiscal_puerto", n.value("impresora_fiscal_puerto", Json())},
                      {"impresora_fiscal_baud_rate", n.value("impresora_fiscal_baud_rate", Json())}}}};
}

Json firma(const Json &usuario) { return Json{{"id", usuario.at("id")}, {"name", usuario.at("name")}}; }

Json negocio(const Almacen &almacen) {
    // The id is set by guardarNegocio, so that must have run on the store before negocio or
    // publico is called.
    const auto id = almacen.meta("negocio_id");
    if (!id) throw std::runtime_error("El servicio de prueba no tiene comercio");
    return almacen.leerOFallar(kTipoNegocio, *id, "Comercio inexistente.");
}

void guardarNegocio(Almacen &almacen, const Json &negocio) {
    almacen.guardar(kTipoNegocio, negocio);
    // Saving a business with another id makes that one current.
    almacen.meta("negocio_id", negocio.at("id").get<std::string>());
}

} // namespace standin::usuarios
