/*
 * Works out how long a membership lasts and whether it is in force, and lists and logs memberships
 * in the store. vencimiento gives the last day from a plan and a start; vigente and diasRestantes
 * then judge a stored record against a given day, and publica joins both for an answer. Start and
 * end days both count as covered.
 */
#include "negocio/membresias.h"

#include "core/almacen.h"
#include "core/secretos.h"

#include <algorithm>

namespace standin::membresias {

using namespace std::chrono;

namespace {

// Throws when the key is absent or its text is not a readable date.
tiempo::Dia diaDeTexto(const Json &m, const char *clave) { return tiempo::leerFecha(m.at(clave).get<std::string>()).value(); }

} // namespace

// Gives 0 on the expiry day itself, when the membership can still be in force.
int64_t diasRestantes(const Json &m, tiempo::Dia hoy) { return (diaDeTexto(m, "vence") - hoy).count(); }

bool vigente(const Json &m, tiempo::Dia hoy) {
    // A record without estado counts as active, and any text in congelada_desde suspends it
    // whatever its dates.
    return m.value("estado", "activa") != "cancelada" && !m.value("congelada_desde", Json()).is_string() &&
           diaDeTexto(m, "inicio") <= hoy && hoy <= diaDeTexto(m, "vence");
}

Json publica(const Json &m) {
    // Read once, so vigente and dias_restantes speak of the same day even around midnight.
    const tiempo::Dia hoy = tiempo::hoy();
    return Json{{"id", m.at("id")},
                {"socio_id", m.at("socio_id")},
                {"servicio_id", m.at("servicio_id")},
                {"servicio_nombre", m.at("servicio_nombre")},
                {"precio", m.at("precio")},
                {"inicio", m.at("inicio")},
                {"vence", m.at("vence")},
                {"estado", m.value("estado", "activa")},
                {"vigente", vigente(m, hoy)},
                {"dias_restantes", diasRestantes(m, hoy)},
                {"congelada_desde", m.value("congelada_desde", Json())},
                {"venta_id", m.value("venta_id", Json())}};
}

tiempo::Dia vencimiento(const Json &servicio, tiempo::Dia inicio) {
    const int64_t cantidad = servicio.at("duracion_cantidad");
    // The first day counts: 30 days from 1 March end on 30 March.
    if (servicio.at("duracion_unidad") == "dias") return inicio + days(cantidad - 1);
    const year_month_day ymd(inicio);
    // Month arithmetic carries into the next year: November plus 3 is February.
    const year_month destino = ymd.year() / ymd.month() + months(cantidad);
    year_month_day fin = destino / ymd.day();
    if (!fin.ok()) fin = destino / last; // 31 January plus one month: the end of February
    // The matching day opens the next period, so the plan ends one day earlier: 15 January plus
    // one month ends on 14 February.
    return sys_days(fin) - days(1);
}

std::vector<Json> delSocio(const Almacen &almacen, const std::string &socioId) {
    std::vector<Json> lista;
    for (Json &m : almacen.todos(kTipo))
        if (m.at("socio_id") == socioId) lista.push_back(std::move(m));
    // Compares the dates as stored text; equal starts keep the store's order.
    std::stable_sort(lista.begin(), lista.end(), [](const Json &a, const Json &b) { return a.at("inicio") > b.at("inicio"); });
    return lista;
}

void anotarCambio(Almacen &almacen, const std::string &socioId, const std::string &accion, const std::string &entidad,
                  const Json &cambios, const Json &usuario, const std::string &sujeto) {
    almacen.guardar("socio_cambio", Json{{"id", secretos::uuid()},
                                         {"socio_id", socioId},
                                         {"accion", accion},
                                         {"entidad", entidad},
                                         {"cambios", cambios},
                                         {"user_nombre", usuario.is_null() ? Json() : usuario.at("name")},
                                         {"sujeto_nombre", sujeto},
                                         {"created_at", tiempo::iso(tiempo::ahora())}});
}

} // namespace standin::membresias
