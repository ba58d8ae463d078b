// Plans (what the gym sells) and the freeze, unfreeze and cancel of a membership.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/membresias.h"
#include "negocio/usuarios.h"

namespace standin::servicios {

using membresias::kTipoServicio;

Respuesta listar(const Peticion &p, Almacen &almacen) {
    const bool todos = p.query("todos").value_or("") == "1";
    Json lista = Json::array();
    for (const Json &s : almacen.todos(kTipoServicio))
        if (todos || s.value("activo", true)) lista.push_back(s);
    return Respuesta::json(lista);
}

// Reads and checks everything before writing, so a rejected form leaves the plan object untouched.
void leerFormulario(const Json &cuerpo, Json &servicio) {
    Validacion v(cuerpo);
    const std::string nombre = v.texto("nombre");
    const int64_t precio = v.entero("precio", 0);
    const int64_t cantidad = v.entero("duracion_cantidad", 1, 999);
    const std::string unidad = v.opcion("duracion_unidad", {"meses", "dias"});
    const auto limite = v.enteroOpcional("limite_ingresos", 1);
    const auto periodo = v.opcionOpcional("limite_periodo", {"total", "semana"});
    // Line order matters: once v.terminar() has passed, a limit is sure to have a period, which
    // the later *periodo relies on. A period sent without a limit is dropped and both are saved as
    // null.
    if (limite && !periodo) v.error("limite_periodo", "Elegí si el límite es en total o por semana.");
    // A missing "activo" means true on edits as well, so a client that edits an inactive plan must
    // send false to keep it so.
    const bool activo = v.booleanoOpcional("activo").value_or(true);
    v.terminar();
    servicio["nombre"] = nombre;
    servicio["precio"] = precio;
    servicio["duracion_cantidad"] = cantidad;
    servicio["duracion_unidad"] = unidad;
    servicio["limite_ingresos"] = limite ? Json(*limite) : Json();
    servicio["limite_periodo"] = limite ? Json(*periodo) : Json();
    servicio["activo"] = activo;
}

Respuesta crear(const Peticion &p, Almacen &almacen) {
    Json servicio{{"id", secretos::uuid()}};
    leerFormulario(p.cuerpo, servicio);
    almacen.guardar(kTipoServicio, servicio);
    return Respuesta::json(servicio, 201);
}

Respuesta actualizar(const Peticion &p, Almacen &almacen) {
    Json servicio = almacen.leerOFallar(kTipoServicio, p.param(0), "El servicio no existe.");
    leerFormulario(p.cuerpo, servicio);
    almacen.guardar(kTipoServicio, servicio);
    return Respuesta::json(servicio);
}

// Cancelling is final here: a cancelled membership cannot be frozen, unfrozen or cancelled again.
Json membresiaActiva(const Almacen &almacen, const std::string &id) {
    Json m = almacen.leerOFallar(membresias::kTipo, id, "La membresía no existe.");
    if (texto(m, "estado") == "cancelada") throw conflicto("La membresía está cancelada.");
    return m;
}

// Expects the membership already altered, so the note carries the new end date after an unfreeze.
// If the member's record is gone, the change is noted with an empty name.
void guardarConCambio(Almacen &almacen, const Json &m, const std::string &accion, const Peticion &p) {
    almacen.guardar(membresias::kTipo, m);
    const auto socio = almacen.leer("cliente", m.at("socio_id"));
    membresias::anotarCambio(almacen, m.at("socio_id"), accion, "membresia",
                             Json{{"servicio", m.at("servicio_nombre")}, {"vence", m.at("vence")}}, p.usuario,
                             socio ? texto(*socio, "nombre") : "");
}

Respuesta cancelar(const Peticion &p, Almacen &almacen) {
    Json m = membresiaActiva(almacen, p.param(0));
    m["estado"] = "cancelada";
    guardarConCambio(almacen, m, "cancelar", p);
    return Respuesta::json(membresias::publica(m));
}

Respuesta congelar(const Peticion &p, Almacen &almacen) {
    Json m = membresiaActiva(almacen, p.param(0));
    // A second freeze would overwrite the start date and lose the days already frozen.
    if (m.value("congelada_desde", Json()).is_string()) throw conflicto("La membresía ya está congelada.");
    // Only a negative count is refused, so a membership with 0 days left can still be frozen.
    if (membresias::diasRestantes(m, tiempo::hoy()) < 0) throw conflicto("La membresía ya venció.");
    m["congelada_desde"] = tiempo::fecha(tiempo::hoy());
    guardarConCambio(almacen, m, "congelar", p);
    return Respuesta::json(membresias::publica(m));
}

// The days it stayed frozen are added to its end.
Respuesta descongelar(const Peticion &p, Almacen &almacen) {
    Json m = membresiaActiva(almacen, p.param(0));
    if (!m.value("congelada_desde", Json()).is_string()) throw conflicto("La membresía no está congelada.");
    const auto desde = tiempo::leerFecha(m.at("congelada_desde").get<std::string>()).value();
    const auto vence = tiempo::leerFecha(m.at("vence").get<std::string>()).value();
    // Whole days are added: with an end of 30 June, frozen on the 10th and released on the 15th,
    // it moves 5 days to 5 July. Releasing it on the same day adds nothing.
    m["vence"] = tiempo::fecha(vence + (tiempo::hoy() - desde));
    // Clearing the date ends the freeze and lets a later one start its own count.
    m["congelada_desde"] = nullptr;
    guardarConCambio(almacen, m, "descongelar", p);
    return Respuesta::json(membresias::publica(m));
}

STANDIN_RUTAS(servicios) {
    rutas.get("/gimnasio/servicios", listar);
    rutas.post("/gimnasio/servicios", crear, Acceso::admin);
    rutas.put("/gimnasio/servicios/:id", actualizar, Acceso::admin);
    rutas.post("/gimnasio/membresias/:id/cancelar", cancelar, Acceso::admin);
    rutas.post("/gimnasio/membresias/:id/congelar", congelar, Acceso::admin);
    rutas.post("/gimnasio/membresias/:id/descongelar", descongelar, Acceso::admin);
}

} // namespace standin::servicios
