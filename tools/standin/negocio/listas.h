#pragma once

// Paged lists and text search, as the service answers lists.

#include "core/rutas.h"
#include "core/tiempo.h"

#include <vector>

namespace standin::listas {

// The "page" of the query: 1 when missing or unreadable.
int64_t paginaPedida(const Peticion &p);
// {"data", "current_page", "last_page", "per_page", "total"}.
Json pagina(std::vector<Json> items, int64_t pagina, int64_t porPagina);
// Whether `texto` holds `buscado`, ignoring case and Spanish accents.
bool contiene(const std::string &texto, const std::string &buscado);
// Whether any of the record's text `claves` holds the query's "search" (true without one).
bool coincide(const Json &registro, const Peticion &p, std::initializer_list<const char *> claves);
// The query's "desde" and "hasta" days (YYYY-MM-DD), both included; a 422 refusal otherwise.
std::pair<tiempo::Dia, tiempo::Dia> rangoPedido(const Peticion &p);
// Whether the record's "created_at" falls within the days.
bool dentroDe(const Json &registro, std::pair<tiempo::Dia, tiempo::Dia> rango);
// Newest first by "created_at".
void masNuevosPrimero(std::vector<Json> &items);

} // namespace standin::listas
