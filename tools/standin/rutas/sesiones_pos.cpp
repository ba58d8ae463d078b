// Pairing sessions of a phone with the point of sale (the realtime channel is not served).
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/validacion.h"

namespace standin::sesiones_pos {

// Opens a pairing session for the logged-in user and lets another request trade its token for the
// session's id. The first call must have saved the session before the second can find it.
const std::string kTipo = "sesion_pos";

Respuesta crear(const Peticion &p, Almacen &almacen) {
    // The token is cut to at most 32 characters before saving, so the saved and returned values
    // are identical.
    const Json sesion{{"id", secretos::uuid()},
                      {"pairing_token", secretos::token().substr(0, 32)},
                      {"usuario_id", p.usuario.at("id")},
                      {"created_at", tiempo::iso(tiempo::ahora())}};
    almacen.guardar(kTipo, sesion);
    return Respuesta::json(Json{{"id", sesion.at("id")}, {"pairing_token", sesion.at("pairing_token")}}, 201);
}

Respuesta parear(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const std::string token = v.texto("pairing_token");
    v.terminar();
    // Compares the whole token, exactly; no match ends in the not-found error below.
    for (const Json &s : almacen.todos(kTipo))
        if (s.at("pairing_token") == token) return Respuesta::json(Json{{"id", s.at("id")}});
    throw noEncontrado("La sesión de emparejamiento no existe.");
}

STANDIN_RUTAS(sesiones_pos) {
    rutas.post("/sesiones-pos", crear);
    rutas.post("/sesiones-pos/parear", parear);
}

} // namespace standin::sesiones_pos
