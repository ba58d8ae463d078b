// Members' training routines, their public page and share link, and the gym's own exercises
// with their pictures.
#include "core/almacen.h"
#include "core/codificacion.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/clientes.h"
#include "negocio/listas.h"
#include "negocio/rutinas.h"
#include "negocio/usuarios.h"

namespace standin::rutinas_rutas {

using rutinas::kTipo;
using rutinas::kTipoEjercicio;
using rutinas::kTipoImagen;

// Stores routines under a member's id and removes that id from each routine sent back as JSON; the
// removal works on a copy, so the saved record keeps its owner. Handlers load the routine or
// member first, which makes an unknown id fail before any change. The share link is built from the
// routine's id and opens an HTML page that needs no login. The gym's exercises are separate
// records, with each picture in a record of its own under the exercise's id.
Json publica(Json rutina) {
    rutina.erase("socio_id");
    return rutina;
}

Respuesta delSocio(const Peticion &p, Almacen &almacen) {
    almacen.leerOFallar(clientes::kTipo, p.param(0), "El socio no existe.");
    std::vector<Json> lista;
    // The owner is compared before publica removes the very field being compared.
    for (const Json &r : almacen.todos(kTipo))
        if (texto(r, "socio_id") == p.param(0)) lista.push_back(publica(r));
    listas::masNuevosPrimero(lista);
    return Respuesta::json(lista);
}

Respuesta crear(const Peticion &p, Almacen &almacen) {
    almacen.leerOFallar(clientes::kTipo, p.param(0), "El socio no existe.");
    Json rutina{{"id", secretos::uuid()}, {"socio_id", p.param(0)}};
    rutinas::leerCuerpo(p.cuerpo, rutina);
    // Set after the body is read, so these three values replace whatever it may have left under
    // the same keys.
    rutina["activa"] = true;
    rutina["autor"] = usuarios::firma(p.usuario);
    rutina["created_at"] = tiempo::iso(tiempo::ahora());
    almacen.guardar(kTipo, rutina);
    return Respuesta::json(publica(rutina), 201);
}

Respuesta ver(const Peticion &p, Almacen &almacen) {
    return Respuesta::json(publica(almacen.leerOFallar(kTipo, p.param(0), "La rutina no existe.")));
}

Respuesta actualizar(const Peticion &p, Almacen &almacen) {
    // The form is read over the stored record, so fields it does not touch, such as the owner,
    // survive the edit.
    Json rutina = almacen.leerOFallar(kTipo, p.param(0), "La rutina no existe.");
    rutinas::leerCuerpo(p.cuerpo, rutina);
    almacen.guardar(kTipo, rutina);
    return Respuesta::json(publica(rutina));
}

Respuesta eliminar(const Peticion &p, Almacen &almacen) {
    // Gives an unknown id its error message before the delete is tried.
    almacen.leerOFallar(kTipo, p.param(0), "La rutina no existe.");
    almacen.borrar(kTipo, p.param(0));
    return Respuesta::vacia();
}

Respuesta enlace(const Peticion &p, Almacen &almacen) {
    almacen.leerOFallar(kTipo, p.param(0), "La rutina no existe.");
    // Nothing is saved for the link: the same routine gives the same link each time, and the page
    // fails once the routine is deleted.
    const std::string url = p.baseUrl + "/r/" + codificacion::url(p.param(0));
    // The finished link is encoded once more because here it travels as the value of a query
    // parameter.
    return Respuesta::json(Json{{"enlace", url}, {"whatsapp", "https://wa.me/?text=" + codificacion::url(url)}});
}

// The page the share link opens: the routine by day, as plain HTML.
Respuesta pagina(const Peticion &p, Almacen &almacen) {
    const Json r = almacen.leerOFallar(kTipo, p.param(0), "La rutina no existe.");
    using codificacion::html;
    // Texts from the record pass through html() before joining the page, so a name with "<" or "&"
    // shows as typed instead of becoming markup.
    std::string cuerpo = "<!doctype html><meta charset=\"utf-8\"><title>Rutina</title><h1>" + html(texto(r, "nombre")) + "</h1>";
    if (!texto(r, "objetivo").empty()) cuerpo += "<p>Objetivo: " + html(texto(r, "objetivo")) + "</p>";
    // A heading is written whenever the day changes from the previous item. Days 1, 1, 2 give two
    // headings, but 1, 2, 1 would give three, so items of a day must be stored together. Starting
    // at 0 makes day 1 get its heading.
    int64_t dia = 0;
    for (const Json &i : r.at("items")) {
        if (i.at("dia").get<int64_t>() != dia) {
            dia = i.at("dia").get<int64_t>();
            cuerpo += "<h2>Día " + std::to_string(dia) + "</h2>";
        }
        // Sets are shown only when they are a whole number: 3 sets of "12" read "3 × 12", and null
        // sets read just "12". The key itself must exist.
        cuerpo += "<p><b>" + html(texto(i, "nombre")) + "</b> " +
                  (i.at("series").is_number_integer() ? std::to_string(i.at("series").get<int64_t>()) + " × " : "") +
                  html(texto(i, "repeticiones")) + "</p>";
    }
    return Respuesta::crudo(cuerpo, "text/html; charset=utf-8");
}

Respuesta ejercicios(const Peticion &, Almacen &almacen) { return Respuesta::json(almacen.todos(kTipoEjercicio)); }

Respuesta crearEjercicio(const Peticion &p, Almacen &almacen) {
    const Parte *nombre = p.parte("nombre");
    if (!nombre || recortar(nombre->contenido).empty()) throw invalido("nombre", "Poné el nombre del ejercicio.");
    const Parte *grupo = p.parte("grupo");
    const Parte *imagen = p.parte("imagen");
    // The limit is 5,242,880 bytes; a picture of exactly that size still passes.
    if (imagen && imagen->contenido.size() > 5 * 1024 * 1024)
        throw invalido("imagen", "La foto no puede pesar más de 5 MB.");
    // An empty group is saved as null, and a picture part with no bytes counts as no picture.
    Json ejercicio{{"id", secretos::uuid()},
                   {"nombre", recortar(nombre->contenido)},
                   {"grupo", grupo && !grupo->contenido.empty() ? Json(grupo->contenido) : Json()},
                   {"tiene_imagen", imagen != nullptr && !imagen->contenido.empty()}};
    almacen.guardar(kTipoEjercicio, ejercicio);
    // The flag also proves that imagen is not null here. The bytes go in a separate record so that
    // listing exercises does not carry them, and in base64 because a JSON string cannot hold
    // arbitrary bytes.
    if (ejercicio["tiene_imagen"].get<bool>())
        almacen.guardar(kTipoImagen, Json{{"id", ejercicio["id"]},
                                          {"tipo", imagen->tipo.empty() ? "application/octet-stream" : imagen->tipo},
                                          {"largo", imagen->contenido.size()},
                                          {"contenido", codificacion::base64(imagen->contenido)}});
    return Respuesta::json(ejercicio, 201);
}

Respuesta imagenEjercicio(const Peticion &p, Almacen &almacen) {
    // The picture shares the exercise's id, so the id in the path finds it directly; an exercise
    // saved without one fails here.
    const Json a = almacen.leerOFallar(kTipoImagen, p.param(0), "El ejercicio no tiene foto.");
    return Respuesta::crudo(codificacion::desdeBase64(a.at("contenido"), a.at("largo")), a.at("tipo"));
}

STANDIN_RUTAS(rutinas) {
    rutas.get("/gimnasio/socios/:id/rutinas", delSocio);
    rutas.post("/gimnasio/socios/:id/rutinas", usuarios::conPermiso("armar_rutinas", crear));
    rutas.get("/gimnasio/rutinas/:id", ver);
    rutas.put("/gimnasio/rutinas/:id", usuarios::conPermiso("armar_rutinas", actualizar));
    rutas.del("/gimnasio/rutinas/:id", usuarios::conPermiso("armar_rutinas", eliminar));
    rutas.post("/gimnasio/rutinas/:id/enlace", enlace);
    // The only route here opened with Acceso::publico, so whoever receives the link can read the
    // routine.
    rutas.get("/r/:id", pagina, Acceso::publico);
    rutas.get("/gimnasio/ejercicios", ejercicios);
    rutas.post("/gimnasio/ejercicios", usuarios::conPermiso("armar_rutinas", crearEjercicio));
    rutas.get("/gimnasio/ejercicios/:id/imagen", imagenEjercicio);
}

} // namespace standin::rutinas_rutas
