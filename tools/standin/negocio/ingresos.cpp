/*
 * Decides at the door whether a member may enter and leaves a record of each decision. verificar()
 * finds the member by DNI, picks a membership, checks its state, expiry and entry limit, and
 * stores the record together with the exact answer given. Those records are also its input later:
 * approved, non-manual ones are what ingresosUsados() counts against the limit. publico() shows a
 * record without its internal fields.
 */
#include "negocio/ingresos.h"

#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/clientes.h"
#include "negocio/membresias.h"

#include <algorithm>

namespace standin::ingresos {

using namespace std::chrono;

Json configuracion(const Almacen &almacen) {
    const auto guardada = almacen.leer(kTipoConfiguracion, "gimnasio");
    // Defaults apply key by key, so a stored configuration may hold just some of these settings.
    // Other stored keys are not passed on.
    Json c{{"tolerancia_dias", 0}, {"aviso_dias", 5}, {"avisos_whatsapp", false}};
    if (guardada)
        for (const char *clave : {"tolerancia_dias", "aviso_dias", "avisos_whatsapp"})
            if (guardada->contains(clave)) c[clave] = guardada->at(clave);
    return c;
}

std::optional<Json> tabletDelToken(const Almacen &almacen, const std::string &token) {
    if (token.empty()) return std::nullopt;
    // Tablets are stored with the hash of their token, so the received token is hashed before
    // comparing. A revoked tablet is skipped even if its hash matches.
    const std::string hash = secretos::sha256(token);
    for (Json &t : almacen.todos(kTipoTablet))
        if (texto(t, "token_hash") == hash && !t.value("revocada", false)) return std::move(t);
    return std::nullopt;
}

namespace {

// The DNI must match character for character, and a customer who is not a member is not found even
// with the right one.
std::optional<Json> socioDelDni(const Almacen &almacen, const std::string &dni) {
    for (Json &c : almacen.todos(clientes::kTipo))
        if (c.value("es_socio", false) && texto(c, "dni") == dni) return std::move(c);
    return std::nullopt;
}

// Entries the membership spent within its limit's period (manual ones spend none).
int64_t ingresosUsados(const Almacen &almacen, const Json &membresia, const std::string &periodo) {
    // A week is the last seven days including today: on the 10th it starts with the 4th. Any other
    // period counts since the beginning.
    const auto desde = periodo == "semana" ? tiempo::inicio(tiempo::hoy() - days(6)) : tiempo::Instante::min();
    int64_t usados = 0;
    for (const Json &i : almacen.todos(kTipo)) {
        if (texto(i, "membresia_id") != texto(membresia, "id") || !i.value("aprobado", false) || i.value("manual", false))
            continue;
        const auto momento = tiempo::leerIso(texto(i, "created_at"));
        // A record whose date cannot be read is not counted.
        if (momento && *momento >= desde) ++usados;
    }
    return usados;
}

} // namespace

Json verificar(Almacen &almacen, const std::string &dni, const std::optional<std::string> &id) {
    // A kiosk that repeats a request with the same id gets its first answer back, so a retry does
    // not spend a second entry or leave another record.
    if (id)
        if (const auto hecho = almacen.leer(kTipo, *id); hecho && hecho->contains("respuesta_kiosco"))
            return hecho->at("respuesta_kiosco");
    const tiempo::Dia hoy = tiempo::hoy();
    const int64_t tolerancia = configuracion(almacen).at("tolerancia_dias");
    Json registro{{"id", id.value_or(secretos::uuid())},
                  {"aprobado", false},
                  {"dni_final", dni.size() > 4 ? dni.substr(dni.size() - 4) : dni},
                  {"manual", false},
                  {"created_at", tiempo::iso(tiempo::ahora())}};
    Json respuesta{{"aprobado", false}};
    const auto socio = socioDelDni(almacen, dni);
    std::string motivo;
    if (!socio) {
        motivo = "no_encontrado";
    } else {
        registro["cliente_id"] = socio->at("id");
        respuesta["nombre"] = socio->at("nombre");
        // The membership in force is the one that ends last among those not cancelled.
        const std::vector<Json> membresias = membresias::delSocio(almacen, socio->at("id"));
        // An iterator into `membresias`, with end() meaning none found. The strict comparison
        // keeps the first of two that end on the same date.
        auto enCurso = membresias.end();
        for (auto it = membresias.begin(); it != membresias.end(); ++it)
            if (it->value("estado", "activa") != "cancelada" && (enCurso == membresias.end() || it->at("vence") > enCurso->at("vence")))
                enCurso = it;
        // The order of these checks decides which reason is given: an inactive member with a
        // frozen membership is told "inactivo".
        if (!socio->value("activo", true)) {
            motivo = "inactivo";
        } else if (enCurso == membresias.end()) {
            motivo = "sin_servicio";
        } else if (enCurso->value("congelada_desde", Json()).is_string()) {
            motivo = "congelada";
        } else {
            const Json &m = *enCurso;
            const int64_t dias = membresias::diasRestantes(m, hoy);
            const auto servicio = almacen.leer(membresias::kTipoServicio, texto(m, "servicio_id"));
            const Json limite = servicio ? servicio->value("limite_ingresos", Json()) : Json();
            const int64_t usados = limite.is_number_integer()
                                       ? ingresosUsados(almacen, m, servicio->value("limite_periodo", "total"))
                                       : 0;
            // Set before the decision, so refusals for expiry or for lack of entries are linked to
            // the membership too. They do not use up entries, because the count requires an
            // approved record.
            registro["membresia_id"] = m.at("id");
            // Days are negative after expiry. With a tolerance of 3, -3 still enters and -4 is
            // "vencida".
            if (dias < -tolerancia) {
                motivo = "vencida";
            } else if (limite.is_number_integer() && usados >= limite.get<int64_t>()) {
                motivo = "sin_ingresos";
            } else {
                respuesta["aprobado"] = true;
                respuesta["servicio"] = m.at("servicio_nombre");
                // Within the tolerance the kiosk shows 0 days left instead of a negative number,
                // and "en_tolerancia" tells the two cases apart.
                respuesta["dias_restantes"] = std::max<int64_t>(dias, 0);
                respuesta["en_tolerancia"] = dias < 0;
                // With the default notice of 5 days this is true from 5 days left down to 0, and
                // false once in tolerance.
                respuesta["por_vencer"] = dias >= 0 && dias <= configuracion(almacen).at("aviso_dias").get<int64_t>();
                // The extra 1 is the entry being granted, which is not stored yet: a limit of 12
                // with 4 used leaves 7.
                if (limite.is_number_integer()) respuesta["ingresos_restantes"] = limite.get<int64_t>() - usados - 1;
            }
        }
        const Json publicoSocio = socio->value("medicos", Json::object());
        // The dates are compared as text, which needs both in the same year-first format. A
        // certificate that expires today is still valid.
        registro["apto_vencido"] = socio->value("apto_medico_vence", Json()).is_string() &&
                                   socio->at("apto_medico_vence").get<std::string>() < tiempo::fecha(hoy);
        bool alerta = false;
        for (const char *clave : {"alergias", "condiciones_medicas", "lesiones", "restricciones"})
            alerta = alerta || publicoSocio.value(clave, Json()).is_string();
        // The health alert goes into the record but not into the kiosk's answer. Neither it nor an
        // expired certificate changes the decision; the latter just sends the member to reception.
        registro["alerta_salud"] = alerta;
        respuesta["pasar_por_recepcion"] = registro["apto_vencido"].get<bool>();
    }
    registro["aprobado"] = respuesta["aprobado"];
    if (!motivo.empty()) {
        registro["motivo"] = motivo;
        respuesta["motivo"] = motivo;
    }
    // Stored once the answer is complete, since this copy is what a repeated id receives.
    registro["respuesta_kiosco"] = respuesta;
    almacen.guardar(kTipo, registro);
    return respuesta;
}

Json publico(const Almacen &almacen, const Json &i) {
    Json out = i;
    // Removed from the copy only. The lookups below read the ids from the original record, and a
    // customer or membership that no longer exists simply adds no name.
    out.erase("membresia_id");
    out.erase("respuesta_kiosco");
    if (const auto id = texto(i, "cliente_id"); !id.empty())
        if (const auto socio = almacen.leer(clientes::kTipo, id)) out["cliente"] = Json{{"nombre", socio->at("nombre")}};
    if (const auto id = texto(i, "membresia_id"); !id.empty())
        if (const auto m = almacen.leer(membresias::kTipo, id))
            out["membresia"] = Json{{"servicio_nombre", m->at("servicio_nombre")}};
    return out;
}

} // namespace standin::ingresos
