// Check-ins: the day's list and its counts, one member's entries, the let-through by staff, the
// absent members, the kiosk's requests (identified by "X-Tablet-Token"), the check-in rules,
// the kiosk devices and the WhatsApp connection.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/clientes.h"
#include "negocio/ingresos.h"
#include "negocio/listas.h"
#include "negocio/membresias.h"
#include "negocio/usuarios.h"

#include <algorithm>
#include <map>

namespace standin::ingresos_rutas {

using namespace ingresos;

// Answers the check-in routes from stored Json records: each handler reads through Almacen,
// reshapes what it found and replies with a Respuesta. A let-through by staff is stored under the
// same kind as the other check-ins, so the day's list, the member's list and the absence report
// all see it. The kiosk handlers first turn the request's token into a device record and go no
// further without one. Devices are flagged as revoked rather than deleted, by an administrator's
// request or by an administrator signing the kiosk out.
std::vector<Json> masNuevos(std::vector<Json> lista) {
    // The stamps are compared as text, which gives time order as long as they share one ISO
    // format. Entries with equal stamps keep their stored order, and the caller's list is
    // untouched because the parameter is a copy.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Json &a, const Json &b) { return texto(a, "created_at") > texto(b, "created_at"); });
    return lista;
}

Respuesta delDia(const Peticion &p, Almacen &almacen) {
    const std::string filtro = p.query("filtro").value_or("todos");
    tiempo::Dia dia = tiempo::hoy();
    if (const auto fecha = p.query("fecha")) {
        const auto leida = tiempo::leerFecha(*fecha);
        if (!leida) throw invalido("fecha", "La fecha no es válida.");
        dia = *leida;
    }
    Json data = Json::array();
    int64_t aprobados = 0, rechazados = 0, manuales = 0;
    for (const Json &i : masNuevos(almacen.todos(kTipo))) {
        const auto momento = tiempo::leerIso(texto(i, "created_at"));
        // An entry whose stamp can't be read belongs to no day, so it is neither listed nor
        // counted.
        if (!momento || tiempo::diaDe(*momento) != dia) continue;
        const bool aprobado = i.value("aprobado", false);
        // The manual flag is tested first because dejarPasar also stores aprobado as true. With
        // three ordinary approvals, one rejection and one let-through the counts are 3, 1 and 1;
        // testing aprobado first would give 4, 1 and 0.
        if (i.value("manual", false))
            ++manuales;
        else if (aprobado)
            ++aprobados;
        else
            ++rechazados;
        const bool aviso = i.value("apto_vencido", false) || i.value("alerta_salud", false);
        // The filter comes after the counters, so the summary describes the whole day even when
        // the list is narrowed.
        if ((filtro == "rechazados" && aprobado) || (filtro == "avisos" && !aviso)) continue;
        data.push_back(publico(almacen, i));
    }
    return Respuesta::json(
        Json{{"data", data}, {"resumen", {{"aprobados", aprobados}, {"rechazados", rechazados}, {"manuales", manuales}}}});
}

Respuesta delSocio(const Peticion &p, Almacen &almacen) {
    std::vector<Json> lista;
    for (const Json &i : masNuevos(almacen.todos(kTipo)))
        if (texto(i, "cliente_id") == p.param(0)) lista.push_back(publico(almacen, i));
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 20));
}

Respuesta dejarPasar(const Peticion &p, Almacen &almacen) {
    const Json socio = almacen.leerOFallar(clientes::kTipo, p.param(0), "El socio no existe.");
    // A request without a body is taken as an empty object, since the note is the one field read
    // and it is optional.
    const Json cuerpo = p.cuerpo.is_null() ? Json::object() : p.cuerpo; // Validacion keeps a reference
    Validacion v(cuerpo);
    const auto nota = v.textoOpcional("nota");
    v.terminar();
    // The entry keeps the last four characters of the DNI, so "30123456" is stored as "3456". One
    // of four characters or fewer is kept whole, which also avoids a substr start below zero.
    const std::string dni = texto(socio, "dni");
    Json registro{{"id", secretos::uuid()},
                  {"aprobado", true},
                  {"manual", true},
                  {"cliente_id", socio.at("id")},
                  {"dni_final", dni.size() > 4 ? dni.substr(dni.size() - 4) : dni},
                  {"usuario", usuarios::firma(p.usuario)},
                  {"nota", nota ? Json(*nota) : Json()},
                  {"created_at", tiempo::iso(tiempo::ahora())}};
    almacen.guardar(kTipo, registro);
    return Respuesta::json(publico(almacen, registro), 201);
}

// Returns a copy of the device record or ends the request with 401. A caller that changes the copy
// has to store it again.
Json tabletOFallar(const Peticion &p, const Almacen &almacen) {
    auto tablet = tabletDelToken(almacen, p.tabletToken);
    if (!tablet) throw Rechazo(401, Json{{"message", "Equipo no autorizado."}});
    return *tablet;
}

Respuesta verificarDni(const Peticion &p, Almacen &almacen) {
    Json tablet = tabletOFallar(p, almacen);
    Validacion v(p.cuerpo);
    const auto id = v.textoOpcional("id");
    const std::string dni = v.texto("dni");
    v.terminar();
    // The last use is stored before the DNI is verified, so the device shows as used whatever the
    // verdict on the member.
    tablet["ultimo_uso_at"] = tiempo::iso(tiempo::ahora());
    almacen.guardar(kTipoTablet, tablet);
    return Respuesta::json(verificar(almacen, dni, id));
}

Respuesta marca(const Peticion &p, Almacen &almacen) {
    // The returned record is dropped: the call is here for the 401 it throws when the token
    // matches no device.
    tabletOFallar(p, almacen);
    const Json negocio = usuarios::negocio(almacen);
    return Respuesta::json(Json{{"nombre", negocio.at("nombre_comercio")}, {"logo_url", negocio.value("logo_url", Json())}});
}

Respuesta salir(const Peticion &p, Almacen &almacen) {
    Json tablet = tabletOFallar(p, almacen);
    Validacion v(p.cuerpo);
    const std::string email = v.texto("email");
    const std::string password = v.texto("password");
    v.terminar();
    const auto usuario = usuarios::porEmail(almacen, email);
    // An unknown email, a user who is not an administrator and a wrong password share one message,
    // so the answer doesn't tell which failed. The test for a missing user has to stay first
    // because the other two dereference it.
    if (!usuario || !usuarios::esAdmin(*usuario) || !secretos::claveCorrecta(password, texto(*usuario, "clave_hash")))
        throw Rechazo(422, Json{{"message", "Usuario o contraseña incorrectos, o no es administrador."}});
    tablet["revocada"] = true;
    almacen.guardar(kTipoTablet, tablet);
    return Respuesta::vacia();
}

Respuesta verConfiguracion(const Peticion &, Almacen &almacen) { return Respuesta::json(configuracion(almacen)); }

Respuesta guardarConfiguracion(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const int64_t tolerancia = v.entero("tolerancia_dias", 0);
    const int64_t aviso = v.entero("aviso_dias", 0);
    const auto whatsapp = v.booleanoOpcional("avisos_whatsapp");
    v.terminar();
    // The record is rebuilt whole under one fixed id, so there is a single set of rules. Leaving
    // avisos_whatsapp out of the request switches the notices off; it doesn't keep the earlier
    // value.
    Json c{{"id", "gimnasio"}, {"tolerancia_dias", tolerancia}, {"aviso_dias", aviso}, {"avisos_whatsapp", whatsapp.value_or(false)}};
    almacen.guardar(kTipoConfiguracion, c);
    return Respuesta::json(configuracion(almacen));
}

// Copies just these fields, which keeps token_hash out of the answers. A device that was never
// used shows a null last use.
Json tabletPublica(const Json &t) {
    return Json{{"id", t.at("id")}, {"nombre", t.at("nombre")}, {"ultimo_uso_at", t.value("ultimo_uso_at", Json())}};
}

Respuesta tablets(const Peticion &, Almacen &almacen) {
    Json lista = Json::array();
    // A newly activated device has no revocada field, so a missing one must read as false.
    for (const Json &t : almacen.todos(kTipoTablet))
        if (!t.value("revocada", false)) lista.push_back(tabletPublica(t));
    return Respuesta::json(lista);
}

Respuesta activarTablet(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const std::string nombre = v.texto("nombre");
    v.terminar();
    // The clear token exists only in this answer, as the record holds its SHA-256. It can't be
    // read back later; a kiosk that loses it has to be activated again.
    const std::string token = secretos::token();
    Json t{{"id", secretos::uuid()}, {"nombre", nombre}, {"token_hash", secretos::sha256(token)}, {"ultimo_uso_at", nullptr}};
    almacen.guardar(kTipoTablet, t);
    Json respuesta = tabletPublica(t);
    respuesta["token"] = token;
    return Respuesta::json(respuesta, 201);
}

Respuesta revocarTablet(const Peticion &p, Almacen &almacen) {
    Json t = almacen.leerOFallar(kTipoTablet, p.param(0), "El equipo no existe.");
    // The record stays in the store with the flag set, so revoking the same device twice succeeds
    // both times.
    t["revocada"] = true;
    almacen.guardar(kTipoTablet, t);
    return Respuesta::vacia();
}

Respuesta whatsapp(const Peticion &, Almacen &almacen) {
    return Respuesta::json(Json{{"whatsapp_enabled", usuarios::negocio(almacen).value("whatsapp_enabled", false)}});
}

// There is no WhatsApp here: asking for the connection page connects the account at once.
Respuesta enlaceWhatsapp(const Peticion &, Almacen &almacen) {
    Json negocio = usuarios::negocio(almacen);
    negocio["whatsapp_enabled"] = true;
    usuarios::guardarNegocio(almacen, negocio);
    return Respuesta::json(Json{{"url", "https://example.com/conectar-whatsapp"}});
}

// Members with a membership not cancelled who have not come for at least "dias" days.
Respuesta ausentes(const Peticion &p, Almacen &almacen) {
    int64_t dias = 14;
    if (const auto q = p.query("dias")) {
        // std::stoll throws both for text that doesn't start as a number and for one too large for
        // the type; either becomes a validation error on "dias".
        try {
            dias = std::stoll(*q);
        } catch (...) {
            throw invalido("dias", "La cantidad de días no es válida.");
        }
    }
    const tiempo::Dia hoy = tiempo::hoy();
    std::map<std::string, tiempo::Dia> ultimaVisita;
    for (const Json &i : almacen.todos(kTipo)) {
        const auto momento = tiempo::leerIso(texto(i, "created_at"));
        const std::string socio = texto(i, "cliente_id");
        // Rejected attempts are not visits, while let-throughs are, since they carry aprobado as
        // true. Entries tied to no member are skipped.
        if (!momento || socio.empty() || !i.value("aprobado", false)) continue;
        const tiempo::Dia dia = tiempo::diaDe(*momento);
        // The count test comes first because operator[] would insert a default day for a member
        // not seen yet.
        if (!ultimaVisita.count(socio) || ultimaVisita[socio] < dia) ultimaVisita[socio] = dia;
    }
    Json data = Json::array();
    for (const Json &socio : almacen.todos(clientes::kTipo)) {
        if (!socio.value("es_socio", false) || !socio.value("activo", true)) continue;
        std::optional<Json> vigente;
        // If several memberships are in force today, the last one returned is used for the service
        // name and start date.
        for (const Json &m : membresias::delSocio(almacen, socio.at("id")))
            if (membresias::vigente(m, hoy)) vigente = m;
        if (!vigente) continue;
        const auto visita = ultimaVisita.find(socio.at("id").get<std::string>());
        // A member who never came is counted from the start of the membership. One that began 20
        // days ago with no visit gives dias_ausente 20 and a null ultima_visita, and is listed
        // under the default of 14.
        const tiempo::Dia desde = visita != ultimaVisita.end() ? visita->second
                                                               : *tiempo::leerFecha(vigente->at("inicio").get<std::string>());
        const int64_t ausente = (hoy - desde).count();
        // The limit itself counts as absent: with 14 asked, a last visit 14 days ago is listed and
        // one 13 days ago is not.
        if (ausente < dias) continue;
        Json fila{{"socio_id", socio.at("id")},
                  {"nombre", socio.at("nombre")},
                  {"servicio", vigente->at("servicio_nombre")},
                  {"dias_ausente", ausente},
                  {"ultima_visita", visita != ultimaVisita.end() ? Json(tiempo::fecha(visita->second)) : Json()}};
        std::string telefono;
        // Spaces, dashes and signs are dropped, so "11 5555-0000" becomes "1155550000". With no
        // digits left, the row has no whatsapp_url key at all.
        for (char c : texto(socio, "telefono"))
            if (c >= '0' && c <= '9') telefono.push_back(c);
        if (!telefono.empty()) fila["whatsapp_url"] = "https://wa.me/549" + telefono;
        data.push_back(fila);
    }
    const int64_t total = int64_t(data.size());
    return Respuesta::json(Json{{"data", data}, {"total", total}});
}

STANDIN_RUTAS(ingresos) {
    rutas.get("/gimnasio/ausentes", ausentes);
    rutas.get("/gimnasio/ingresos", delDia);
    rutas.get("/gimnasio/socios/:id/ingresos", delSocio);
    rutas.post("/gimnasio/socios/:id/dejar-pasar", dejarPasar);
    // The three kiosk routes are registered as public because the device identifies itself by its
    // token, which each of their handlers checks first.
    rutas.post("/gimnasio/tablet/verificar", verificarDni, Acceso::publico);
    rutas.get("/gimnasio/tablet/marca", marca, Acceso::publico);
    rutas.post("/gimnasio/tablet/salir", salir, Acceso::publico);
    rutas.get("/gimnasio/configuracion", verConfiguracion);
    rutas.put("/gimnasio/configuracion", guardarConfiguracion, Acceso::admin);
    rutas.get("/gimnasio/tablets", tablets, Acceso::admin);
    rutas.post("/gimnasio/tablets", activarTablet, Acceso::admin);
    rutas.del("/gimnasio/tablets/:id", revocarTablet, Acceso::admin);
    rutas.get("/tenant/whatsapp", whatsapp);
    rutas.post("/tenant/whatsapp/embedded-signup-link", enlaceWhatsapp, Acceso::admin);
}

} // namespace standin::ingresos_rutas
