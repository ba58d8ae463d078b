// Sign-in, the signed-in user, sign-out, password reset and the usage contract.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/usuarios.h"

#include <deque>
#include <map>

namespace standin::auth {

// Failed sign-ins per e-mail address in the last minute (requests run one at a time).
std::map<std::string, std::deque<tiempo::Instante>> &fallosRecientes() {
    // Kept in memory for the life of the process, so a restart forgets the failures. The reference
    // lets login and demasiadosIntentos work on the same map.
    static std::map<std::string, std::deque<tiempo::Instante>> fallos;
    return fallos;
}

bool demasiadosIntentos(const std::string &email) {
    auto &fallos = fallosRecientes()[email];
    // Failures are appended in time order, so the oldest is at the front and dropping from there
    // is enough to leave the last minute.
    const auto limite = tiempo::ahora() - std::chrono::minutes(1);
    while (!fallos.empty() && fallos.front() < limite) fallos.pop_front();
    // Five failures within the minute block the next attempt. Blocked attempts are not recorded,
    // so retrying doesn't lengthen the wait.
    return fallos.size() >= 5;
}

Respuesta login(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const std::string email = v.texto("email");
    const std::string password = v.texto("password");
    const auto tenantId = v.textoOpcional("tenant_id");
    v.terminar();
    // Checked before the password, so even the right one is refused while the address is blocked.
    if (demasiadosIntentos(email)) throw Rechazo(429, Json{{"message", "Demasiados intentos. Esperá un minuto."}});
    const auto usuario = usuarios::porEmail(almacen, email);
    // An unknown address and a wrong password give the same answer and count alike, so the reply
    // doesn't show which addresses exist.
    if (!usuario || !secretos::claveCorrecta(password, texto(*usuario, "clave_hash"))) {
        fallosRecientes()[email].push_back(tiempo::ahora());
        throw invalido("email", "El correo o la contraseña no son correctos.");
    }
    // Comes after the password check, so the suspension is told only to someone who knows the
    // password. A user without a status counts as active.
    if (usuario->value("status", "active") != "active") throw invalido("email", "Tu usuario está suspendido.");
    if (tenantId && *tenantId != usuarios::negocio(almacen).at("id"))
        throw invalido("tenant_id", "No pertenecés a ese comercio.");
    // Reached once the checks have passed; a right password for a suspended user or another
    // business leaves the earlier failures counted.
    fallosRecientes().erase(email);
    const std::string token = usuarios::abrirSesion(almacen, *usuario);
    return Respuesta::json(Json{{"token", token}, {"user", usuarios::publico(almacen, *usuario)}});
}

Respuesta me(const Peticion &p, Almacen &almacen) { return Respuesta::json(usuarios::publico(almacen, p.usuario)); }

Respuesta actualizarPerfil(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const std::string nombre = v.texto("name");
    v.terminar();
    // The whole record is saved, so the change is made on a copy of the signed-in user with its
    // other fields intact.
    Json usuario = p.usuario;
    usuario["name"] = nombre;
    almacen.guardar(usuarios::kTipo, usuario);
    return Respuesta::json(usuarios::publico(almacen, usuario));
}

Respuesta logout(const Peticion &p, Almacen &almacen) {
    // Ends the session of the token that came with this request, not the user's sessions at large.
    usuarios::cerrarSesion(almacen, p.token);
    return Respuesta::vacia();
}

Respuesta olvideClave(const Peticion &p, Almacen &) {
    Validacion v(p.cuerpo);
    const std::string email = v.texto("email");
    // Only the presence of "@" is tested. The store isn't consulted, so the answer can't depend on
    // whether the user exists.
    if (!email.empty() && email.find('@') == std::string::npos) v.error("email", "Escribí un correo válido.");
    v.terminar();
    // The same answer whether the address exists or not.
    return Respuesta::json(Json{{"message", "Si el correo está registrado, te enviamos un enlace para cambiar la contraseña."}});
}

Respuesta aceptarContrato(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const std::string version = v.texto("version");
    v.terminar();
    Json usuario = p.usuario;
    // Null marks that no contract is waiting; the accepted version is recorded as the client sent
    // it.
    usuario["contrato_pendiente"] = nullptr;
    usuario["contrato_aceptado"] = version;
    almacen.guardar(usuarios::kTipo, usuario);
    return Respuesta::json(usuarios::publico(almacen, usuario));
}

Respuesta sinRegistro(const Peticion &, Almacen &) {
    return Respuesta::json(Json{{"message", "El servicio de prueba tiene un solo comercio: ingresá con las credenciales "
                                            "de demostración que muestra al arrancar."}},
                           422);
}

// The application gets a JSON refusal here, while paginaSinGoogle gives a readable page to a
// browser that follows the redirect route.
Respuesta sinGoogle(const Peticion &, Almacen &) {
    return Respuesta::json(Json{{"message", "El ingreso con Google no está disponible en el servicio de prueba."}}, 422);
}

Respuesta paginaSinGoogle(const Peticion &, Almacen &) {
    return Respuesta::crudo("<!doctype html><meta charset=\"utf-8\"><title>Velmora</title>"
                            "<p>El ingreso con Google no está disponible en el servicio de prueba. "
                            "Volvé a la aplicación e ingresá con correo y contraseña.</p>",
                            "text/html; charset=utf-8");
}

Respuesta paginaContrato(const Peticion &, Almacen &) {
    return Respuesta::crudo("<!doctype html><meta charset=\"utf-8\"><title>Contrato de uso</title>"
                            "<h1>Contrato de uso</h1><p>Servicio de prueba de Velmora: los datos son de demostración "
                            "y se guardan solo en esta computadora.</p>",
                            "text/html; charset=utf-8");
}

// The public routes work before there is a session. The last four use the signed-in user or the
// token, so they keep the default access.
STANDIN_RUTAS(auth) {
    rutas.post("/login", login, Acceso::publico);
    rutas.post("/register", sinRegistro, Acceso::publico);
    rutas.post("/auth/google/select-tenant", sinGoogle, Acceso::publico);
    rutas.get("/auth/google/redirect", paginaSinGoogle, Acceso::publico);
    rutas.post("/forgot-password", olvideClave, Acceso::publico);
    rutas.get("/contrato", paginaContrato, Acceso::publico);
    rutas.get("/me", me);
    rutas.put("/me", actualizarPerfil);
    rutas.post("/logout", logout);
    rutas.post("/contrato/aceptar", aceptarContrato);
}

} // namespace standin::auth
