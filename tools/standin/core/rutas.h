#pragma once

// Requests, answers and the route table of the stand-in. Resource files register their routes
// with STANDIN_RUTAS (see README.md); none of them sees the HTTP library.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

using Json = nlohmann::ordered_json;

class Almacen;

struct Parte {
    std::string nombre, archivo, tipo, contenido;
};

struct Peticion {
    std::string metodo;
    std::string ruta;                // decoded path, without the query
    std::vector<std::string> params; // the ":name" segments of the route, in order
    std::multimap<std::string, std::string> consulta;
    Json cuerpo;               // the JSON body; null when there is none
    std::vector<Parte> partes; // multipart form
    std::string baseUrl;       // "http://127.0.0.1:<port>", for addresses the answer carries
    Json usuario;              // the signed-in user's record; null on public routes
    std::string token;         // the bearer token, when one came
    std::string tabletToken;   // "X-Tablet-Token": a kiosk's requests

    const std::string &param(size_t i) const { return params.at(i); }
    std::optional<std::string> query(const std::string &nombre) const;
    const Parte *parte(const std::string &nombre) const;
};

struct Respuesta {
    int status = 200;
    Json cuerpo;
    std::string bytes; // a raw body instead of JSON, with `tipo`
    std::string tipo;

    static Respuesta json(Json cuerpo, int status = 200) { return {status, std::move(cuerpo), {}, {}}; }
    static Respuesta vacia() { return {204, nullptr, {}, {}}; }
    static Respuesta crudo(std::string bytes, std::string tipo) { return {200, nullptr, std::move(bytes), std::move(tipo)}; }
};

// Thrown by a handler: the request's writes are undone and the client gets this answer.
struct Rechazo : std::runtime_error {
    Rechazo(int status, Json cuerpo) : std::runtime_error("rechazo"), status(status), cuerpo(std::move(cuerpo)) {}
    int status;
    Json cuerpo;
};

// The text under `clave`, or "" when it is missing, null or not a text.
std::string texto(const Json &registro, const char *clave);

Rechazo noEncontrado(const std::string &mensaje = "No encontrado.");
Rechazo prohibido(const std::string &mensaje = "No tenés permiso para esta acción.");
// 422 with one field error: {"message": mensaje, "errors": {campo: [mensaje]}}.
Rechazo invalido(const std::string &campo, const std::string &mensaje);
// 422 without field errors.
Rechazo conflicto(const std::string &mensaje);

enum class Acceso {
    publico, // no token needed
    usuario, // any signed-in user
    admin,   // role admin_comercio
};

using Manejador = std::function<Respuesta(const Peticion &, Almacen &)>;

struct Ruta {
    std::string metodo;
    std::vector<std::string> segmentos; // ":x" matches any one segment
    Manejador manejador;
    Acceso acceso;
};

class Rutas {
public:
    void get(const std::string &patron, Manejador m, Acceso a = Acceso::usuario) { agregar("GET", patron, std::move(m), a); }
    void post(const std::string &patron, Manejador m, Acceso a = Acceso::usuario) { agregar("POST", patron, std::move(m), a); }
    void put(const std::string &patron, Manejador m, Acceso a = Acceso::usuario) { agregar("PUT", patron, std::move(m), a); }
    void del(const std::string &patron, Manejador m, Acceso a = Acceso::usuario) { agregar("DELETE", patron, std::move(m), a); }

    // The route for `metodo` and the decoded `segmentos` of a path, its ":x" values in
    // `params`; a literal segment wins over ":x". None when nothing matches; `otroMetodo` tells
    // whether the path exists under another method.
    const Ruta *buscar(const std::string &metodo, const std::vector<std::string> &segmentos,
                       std::vector<std::string> &params, bool &otroMetodo) const;
    const std::vector<Ruta> &todas() const { return rutas_; }

private:
    void agregar(const std::string &metodo, const std::string &patron, Manejador m, Acceso a);
    std::vector<Ruta> rutas_;
};

// The path split at "/", each segment percent-decoded ("/a%2Fb/c" gives "a/b", "c").
std::vector<std::string> segmentosDe(const std::string &rutaCruda);

using ModuloDeRutas = void (*)(Rutas &);
bool registrarModulo(const char *nombre, ModuloDeRutas modulo);
// Every module's routes, in the order of their names.
void cargarModulos(Rutas &rutas);

} // namespace standin

// In a resource file:   STANDIN_RUTAS(caja) { rutas.get("/caja/actual", actual); ... }
#define STANDIN_RUTAS(nombre)                                                                                \
    static void standinRutas_##nombre(::standin::Rutas &rutas);                                              \
    [[maybe_unused]] static const bool standinRegistro_##nombre =                                            \
        ::standin::registrarModulo(#nombre, standinRutas_##nombre);                                          \
    static void standinRutas_##nombre(::standin::Rutas &rutas)
