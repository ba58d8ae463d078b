/*
 * Checks the body of a training routine and copies its cleaned fields onto a routine record.
 * Errors are gathered in Validacion while a separate list of exercises is built, and the record is
 * touched only after terminar has let the body through.
 */
#include "negocio/rutinas.h"

#include "core/validacion.h"

namespace standin::rutinas {

namespace {

// Absent, non-text and blank values all become null, so a wrong type here is dropped, not refused.
Json textoOpcional(const Json &o, const char *clave) {
    const Json v = o.value(clave, Json());
    if (!v.is_string()) return nullptr;
    const std::string t = recortar(v.get<std::string>());
    return t.empty() ? Json() : Json(t);
}

} // namespace

void leerCuerpo(const Json &cuerpo, Json &rutina) {
    Validacion v(cuerpo);
    const std::string nombre = v.texto("nombre");
    const auto objetivo = v.textoOpcional("objetivo");
    const auto notas = v.textoOpcional("notas");
    const Json &items = v.lista("items");
    Json limpios = Json::array();
    for (const Json &i : items) {
        if (!i.is_object() || texto(i, "nombre").empty()) {
            v.error("items", "Cada ejercicio necesita un nombre.");
            // Stops at the first faulty exercise, so one message is noted for the list instead of
            // one per item.
            break;
        }
        // An exercise without a day goes to day 1.
        const Json dia = i.value("dia", Json(1));
        if (!dia.is_number_integer() || dia.get<int64_t>() < 1 || dia.get<int64_t>() > 7) {
            v.error("items", "Los días van del 1 al 7.");
            break;
        }
        const Json series = i.value("series", Json());
        limpios.push_back(Json{{"dia", dia},
                               {"nombre", texto(i, "nombre")},
                               {"ejercicio_codigo", textoOpcional(i, "ejercicio_codigo")},
                               {"ejercicio_id", textoOpcional(i, "ejercicio_id")},
                               {"grupo", textoOpcional(i, "grupo")},
                               {"series", series.is_number_integer() ? series : Json()},
                               {"repeticiones", textoOpcional(i, "repeticiones")},
                               {"peso", textoOpcional(i, "peso")},
                               {"descanso", textoOpcional(i, "descanso")},
                               {"notas", textoOpcional(i, "notas")}});
    }
    v.terminar();
    // Just these four keys are replaced, so an id or other fields already in rutina survive; items
    // is replaced whole, not merged.
    rutina["nombre"] = nombre;
    rutina["objetivo"] = objetivo ? Json(*objetivo) : Json();
    rutina["notas"] = notas ? Json(*notas) : Json();
    rutina["items"] = limpios;
}

} // namespace standin::rutinas
