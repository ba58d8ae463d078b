#pragma once

// Training routines and the gym's own exercises, shared by their routes and the demo seed.

#include "core/rutas.h"

#include <string>

namespace standin::rutinas {

inline const std::string kTipo = "rutina";
inline const std::string kTipoEjercicio = "ejercicio";
inline const std::string kTipoImagen = "ejercicio_imagen";

// A routine read from a body ({"nombre", "objetivo", "notas", "items"}) onto `rutina`: a 422
// refusal for a blank name or an exercise without a name or with a day outside 1 to 7.
void leerCuerpo(const Json &cuerpo, Json &rutina);

} // namespace standin::rutinas
