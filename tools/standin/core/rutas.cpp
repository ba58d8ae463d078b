/*
 * Matches request paths to handlers and builds the refusals that handlers throw. Modules enter a
 * shared registry, `cargarModulos` has each one fill a route table, and `buscar` compares a
 * request's segments with it. Patterns and paths are split by the same function, but only paths
 * are percent-decoded.
 */
#include "core/rutas.h"

#include <algorithm>

namespace standin {

std::optional<std::string> Peticion::query(const std::string &nombre) const {
    const auto it = consulta.find(nombre);
    if (it == consulta.end()) return std::nullopt;
    return it->second;
}

// The first part with that name, or null. The pointer leads into this request and is valid only as
// long as its parts.
const Parte *Peticion::parte(const std::string &nombre) const {
    for (const Parte &p : partes)
        if (p.nombre == nombre) return &p;
    return nullptr;
}

std::string texto(const Json &registro, const char *clave) {
    if (!registro.is_object()) return {};
    const auto it = registro.find(clave);
    return it != registro.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Rechazo noEncontrado(const std::string &mensaje) { return Rechazo(404, Json{{"message", mensaje}}); }

Rechazo prohibido(const std::string &mensaje) { return Rechazo(403, Json{{"message", mensaje}}); }

Rechazo invalido(const std::string &campo, const std::string &mensaje) {
    Json errores;
    // Indexing turns the null Json into an object.
    errores[campo] = Json::array({mensaje});
    return Rechazo(422, Json{{"message", mensaje}, {"errors", errores}});
}

Rechazo conflicto(const std::string &mensaje) { return Rechazo(422, Json{{"message", mensaje}}); }

namespace {

int hexValor(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decodificarSegmento(const std::string &s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // An escape needs two hex digits after the "%": "%2F" gives 2 * 16 + 15 = 47, a slash,
        // while "100%" and "%zz" stay as they are.
        if (s[i] == '%' && i + 2 < s.size()) {
            const int a = hexValor(s[i + 1]);
            const int b = hexValor(s[i + 2]);
            if (a >= 0 && b >= 0) {
                out.push_back(char(a * 16 + b));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

std::vector<std::string> partir(const std::string &ruta) {
    std::vector<std::string> out;
    size_t inicio = 0;
    while (inicio <= ruta.size()) {
        const size_t fin = ruta.find('/', inicio);
        const std::string trozo = ruta.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
        // Empty pieces are dropped, so "/a//b/" and "/a/b" have the same segments.
        if (!trozo.empty()) out.push_back(trozo);
        if (fin == std::string::npos) break;
        inicio = fin + 1;
    }
    return out;
}

std::map<std::string, ModuloDeRutas> &modulos() {
    // Built at first use, because modules register during static initialization, whose order
    // across source files is not fixed.
    static std::map<std::string, ModuloDeRutas> registrados;
    return registrados;
}

} // namespace

std::vector<std::string> segmentosDe(const std::string &rutaCruda) {
    std::vector<std::string> out = partir(rutaCruda.substr(0, rutaCruda.find('?')));
    // Decoded only after the split, so an escaped slash stays inside its segment.
    for (std::string &s : out) s = decodificarSegmento(s);
    return out;
}

void Rutas::agregar(const std::string &metodo, const std::string &patron, Manejador m, Acceso a) {
    Ruta ruta{metodo, partir(patron), std::move(m), a};
    for (const Ruta &otra : rutas_)
        if (otra.metodo == metodo && otra.segmentos == ruta.segmentos)
            throw std::logic_error("Ruta repetida: " + metodo + " " + patron);
    rutas_.push_back(std::move(ruta));
}

// Scores each route of the same length by its literal segments: for "/ventas/nueva", that very
// pattern scores 2 and "/ventas/:id" scores 1. The result points into the table, so adding routes
// afterwards may invalidate it.
const Ruta *Rutas::buscar(const std::string &metodo, const std::vector<std::string> &segmentos,
                          std::vector<std::string> &params, bool &otroMetodo) const {
    const Ruta *mejor = nullptr;
    // Starts below zero so that a route with no literal segment can still win.
    int mejorLiterales = -1;
    otroMetodo = false;
    for (const Ruta &r : rutas_) {
        if (r.segmentos.size() != segmentos.size()) continue;
        int literales = 0;
        bool coincide = true;
        for (size_t i = 0; i < segmentos.size() && coincide; ++i) {
            if (!r.segmentos[i].empty() && r.segmentos[i][0] == ':') continue;
            coincide = r.segmentos[i] == segmentos[i];
            ++literales;
        }
        if (!coincide) continue;
        if (r.metodo != metodo) {
            // Also set when another route does match, so it tells something only when the result
            // is null.
            otroMetodo = true;
            continue;
        }
        if (literales > mejorLiterales) {
            mejor = &r;
            mejorLiterales = literales;
        }
    }
    // Filled after the choice, so the values come from the winning route alone.
    params.clear();
    if (mejor)
        for (size_t i = 0; i < segmentos.size(); ++i)
            if (!mejor->segmentos[i].empty() && mejor->segmentos[i][0] == ':') params.push_back(segmentos[i]);
    return mejor;
}

bool registrarModulo(const char *nombre, ModuloDeRutas modulo) {
    // emplace leaves an existing entry alone and reports false. Thrown from a static initializer,
    // this exception ends the program at startup.
    if (!modulos().emplace(nombre, modulo).second) throw std::logic_error(std::string("Módulo repetido: ") + nombre);
    // The value exists so that STANDIN_RUTAS can register a module by initializing a static
    // constant.
    return true;
}

void cargarModulos(Rutas &rutas) {
    for (const auto &[nombre, modulo] : modulos()) modulo(rutas);
}

} // namespace standin
