/*
 * Wraps a handler so that repeating a write under the same client id replays the stored answer
 * instead of running it again; requests without an id go straight through.
 */
#include "core/una_vez.h"

#include "core/almacen.h"

namespace standin {

namespace {

const std::string kTipoEscrituraHecha = "escritura_hecha";

// The client id of the request, or "" when it carries none.
std::string idDelCliente(const Peticion &p) {
    if (!p.cuerpo.is_object()) return {};
    const auto it = p.cuerpo.find("id");
    return it != p.cuerpo.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

Manejador unaVezPorId(Manejador manejador) {
    return [manejador = std::move(manejador)](const Peticion &p, Almacen &almacen) -> Respuesta {
        const std::string id = idDelCliente(p);
        if (id.empty()) return manejador(p, almacen);
        const std::string ruta = p.metodo + " " + p.ruta;
        if (const auto hecha = almacen.leer(kTipoEscrituraHecha, id)) {
            if (texto(*hecha, "ruta") != ruta) throw conflicto("Ese id ya se usó en otra operación.");
            return Respuesta::json(hecha->at("cuerpo"), hecha->at("status").get<int>());
        }
        Respuesta r = manejador(p, almacen);
        // Only successful JSON answers are kept. After a refusal or an exception nothing is
        // stored, so the client can correct the request and send it again under the same id.
        if (r.status >= 200 && r.status < 300 && r.tipo.empty())
            almacen.guardar(kTipoEscrituraHecha, Json{{"id", id}, {"ruta", ruta}, {"status", r.status}, {"cuerpo", r.cuerpo}});
        return r;
    };
}

} // namespace standin
