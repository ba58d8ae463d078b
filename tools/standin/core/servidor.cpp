/*
 * Answers HTTP requests by turning each one into a Peticion, running the matching route inside a
 * store transaction and writing the resulting Respuesta. The catch-all handlers lead to manejar,
 * which calls responder, turns exceptions into JSON answers, applies a test delay if one matches,
 * and logs the outcome. Requests may run on several library threads at once, so the list of delays
 * has its own mutex. enlazar must come before atender, and it also sets the port used to build
 * baseUrl.
 */
#include "core/servidor.h"

#include "core/almacen.h"
#include "negocio/usuarios.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace standin {

// A test-only delay: the matching requests are carried out at once and answered `ms` later,
// with `estado` in place of their own answer when one is given (a gateway that answers 502
// after the service acted); `estado` kCortar cuts the connection in the middle of the answer.
struct DemoraDePrueba {
    std::string metodo, ruta;
    std::chrono::milliseconds ms;
    int veces;
    int estado = 0;
};

namespace {

constexpr int kCortar = -1;

std::optional<std::string> tokenDe(const httplib::Request &req) {
    const std::string valor = req.get_header_value("Authorization");
    // The prefix is seven characters and case-sensitive: "Bearer abc" gives "abc", while a bare
    // "Bearer " counts as no token.
    if (valor.rfind("Bearer ", 0) != 0 || valor.size() <= 7) return std::nullopt;
    return valor.substr(7);
}

// Deeper nesting than any body needs; reading or copying deeper values recurses per level.
constexpr int kAnidamientoMaximo = 256;

Json cuerpoDe(const httplib::Request &req) {
    // Null stands for "no JSON body"; multipart content reaches the handler through partes
    // instead.
    if (req.is_multipart_form_data() || req.body.empty()) return nullptr;
    const Json::parser_callback_t limite = [](int nivel, Json::parse_event_t evento, Json &) {
        // The outermost object or array arrives at level 0, so 256 nested levels pass and the
        // 257th is refused. Throwing the parser's own exception type sends it to the catch below,
        // which answers 400 as for any other malformed body.
        if (nivel >= kAnidamientoMaximo &&
            (evento == Json::parse_event_t::object_start || evento == Json::parse_event_t::array_start))
            throw Json::parse_error::create(101, 0, "anidamiento demasiado profundo", nullptr);
        return true;
    };
    try {
        return Json::parse(req.body, limite);
    } catch (const Json::parse_error &) {
        throw Rechazo(400, Json{{"message", "El cuerpo de la petición no es JSON válido."}});
    }
}

} // namespace

struct Servidor::Impl {
    Impl(Almacen &almacen, const Rutas &rutas, OpcionesServidor opciones)
        : almacen(almacen), rutas(rutas), opciones(opciones) {}

    Almacen &almacen;
    // Held by reference, like the store: both must outlive the server.
    const Rutas &rutas;
    OpcionesServidor opciones;
    httplib::Server http;
    int puerto = 0;
    std::mutex demorasMutex;
    std::vector<DemoraDePrueba> demoras;

    Respuesta responder(const httplib::Request &req);
    Respuesta controlar(const httplib::Request &req);
    std::optional<DemoraDePrueba> demoraPara(const std::string &metodo, const std::string &ruta);
    void manejar(const httplib::Request &req, httplib::Response &res);
};

Respuesta Servidor::Impl::responder(const httplib::Request &req) {
    const std::vector<std::string> segmentos = segmentosDe(req.target);
    // Checked before the route table and without a token. With the option off, this path is looked
    // up like any other.
    if (opciones.controlesDePrueba && !segmentos.empty() && segmentos[0] == "__standin") return controlar(req);
    Peticion p;
    bool otroMetodo = false;
    const Ruta *ruta = rutas.buscar(req.method, segmentos, p.params, otroMetodo);
    if (!ruta) {
        if (otroMetodo) throw Rechazo(405, Json{{"message", "Método no permitido."}});
        throw noEncontrado("Ruta no encontrada: " + req.method + " " + req.path);
    }
    p.metodo = req.method;
    p.ruta = req.path;
    for (const auto &[k, v] : req.params) p.consulta.emplace(k, v);
    // Runs before the token check, so a malformed body gets 400 even when the token is missing or
    // wrong.
    p.cuerpo = cuerpoDe(req);
    for (const auto &[nombre, archivo] : req.files)
        p.partes.push_back({archivo.name, archivo.filename, archivo.content_type, archivo.content});
    p.baseUrl = "http://127.0.0.1:" + std::to_string(puerto);
    const auto token = tokenDe(req);
    p.token = token.value_or(std::string());
    p.tabletToken = req.get_header_value("X-Tablet-Token");
    // The user lookup, the access check and the handler share one transaction call. A Rechazo
    // thrown inside passes out through it to manejar, which writes the answer.
    return almacen.transaccion([&] {
        if (ruta->acceso != Acceso::publico) {
            // A missing token and an unknown one both end in the same 401; only a known user
            // without admin rights gets prohibido.
            auto usuario = token ? usuarios::delToken(almacen, *token) : std::nullopt;
            if (!usuario) throw Rechazo(401, Json{{"message", "Unauthenticated."}});
            if (ruta->acceso == Acceso::admin && !usuarios::esAdmin(*usuario)) throw prohibido();
            p.usuario = std::move(*usuario);
        }
        return ruta->manejador(p, almacen);
    });
}

Respuesta Servidor::Impl::controlar(const httplib::Request &req) {
    std::lock_guard lock(demorasMutex);
    // Handled before the body is read, so clearing the delays needs no JSON.
    if (req.method == "DELETE") {
        demoras.clear();
        return Respuesta::vacia();
    }
    const Json c = cuerpoDe(req);
    // An empty or multipart body was read as null, so it fails the object test and gets 400 too.
    if (req.method != "POST" || !c.is_object())
        throw Rechazo(400, Json{{"message", "POST {metodo, ruta, ms, veces, estado}"}});
    demoras.push_back({c.value("metodo", "POST"), texto(c, "ruta"), std::chrono::milliseconds(c.value("ms", 0)),
                       c.value("veces", 1), c.value("estado", 0)});
    return Respuesta::vacia();
}

std::optional<DemoraDePrueba> Servidor::Impl::demoraPara(const std::string &metodo, const std::string &ruta) {
    std::lock_guard lock(demorasMutex);
    for (auto it = demoras.begin(); it != demoras.end(); ++it) {
        if (it->metodo != metodo || it->ruta != ruta) continue;
        // Copied before the count drops, because erase invalidates the iterator. With veces at 2,
        // the first match leaves 1 and the second leaves 0 and removes the entry. The earliest
        // registered match wins, so later entries for the same method and path wait their turn.
        const DemoraDePrueba demora = *it;
        if (--it->veces <= 0) demoras.erase(it);
        return demora;
    }
    return std::nullopt;
}

void Servidor::Impl::manejar(const httplib::Request &req, httplib::Response &res) {
    const auto inicio = std::chrono::steady_clock::now();
    Respuesta r;
    try {
        r = responder(req);
    } catch (const Rechazo &e) {
        r = Respuesta::json(e.cuerpo, e.status);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Error en %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
        r = Respuesta::json(Json{{"message", std::string("Error del servicio de prueba: ") + e.what()}}, 500);
    }
    // Looked up after responder has returned, so the work is already done, and controlar has
    // released the mutex that demoraPara takes. Refusals and errors are delayed or replaced as
    // well.
    if (const auto demora = demoraPara(req.method, req.path)) {
        if (demora->ms.count() > 0) std::this_thread::sleep_for(demora->ms);
        if (demora->estado > 0) r = Respuesta::json(Json{{"message", "Respuesta de la puerta de enlace"}}, demora->estado);
        if (demora->estado == kCortar) {
            // The head and the start of a longer body, then the connection closes.
            res.status = r.status;
            // Announces 1000 bytes, writes four and returns false, which makes the library drop
            // the connection; the client sees a body shorter than its declared length.
            res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink &sink) {
                sink.write("{\"da", 4);
                return false;
            });
            std::fprintf(stderr, "%s %s -> cortada\n", req.method.c_str(), req.path.c_str());
            return;
        }
    }
    res.status = r.status;
    // A non-empty tipo marks a raw answer sent from bytes; otherwise cuerpo goes out as JSON,
    // except under 204, which carries no body.
    if (!r.tipo.empty())
        res.set_content(r.bytes, r.tipo.c_str());
    else if (r.status != 204)
        res.set_content(r.cuerpo.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
    std::fprintf(stderr, "%s %s -> %d (%lld ms)\n", req.method.c_str(), req.path.c_str(), r.status,
                 static_cast<long long>(ms.count()));
}

Servidor::Servidor(Almacen &almacen, const Rutas &rutas, OpcionesServidor opciones)
    : impl_(std::make_unique<Impl>(almacen, rutas, opciones)) {
    // Captures this, and the patterns below accept any path, so choosing a route is left entirely
    // to Rutas.
    auto manejar = [this](const httplib::Request &req, httplib::Response &res) { impl_->manejar(req, res); };
    impl_->http.Get(".*", manejar);
    impl_->http.Post(".*", manejar);
    impl_->http.Put(".*", manejar);
    impl_->http.Delete(".*", manejar);
    impl_->http.Patch(".*", manejar);
    // 20 MiB, or 20971520 bytes; the library refuses larger bodies itself, before manejar runs.
    impl_->http.set_payload_max_length(20 * 1024 * 1024);
    // Without it a reused connection waits on the client's delayed ACK before each answer's body.
    impl_->http.set_tcp_nodelay(true);
    // Answers leave uncompressed: on loopback compressing only costs time, and the library would
    // pick brotli at its slowest setting whenever the client offers it. It decides from the
    // request's Accept-Encoding when the answer is written, so the header is dropped first; the
    // request object is the server's own and not const.
    impl_->http.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
        const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");
        // Unhandled lets normal routing continue after the header is dropped.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Servidor::~Servidor() = default;

int Servidor::enlazar() {
    const auto &o = impl_->opciones;
    // For port 0 the system's choice is stored in puerto; a failed bind gives a negative number
    // and so fails the test.
    const bool ok = o.puerto == 0 ? (impl_->puerto = impl_->http.bind_to_any_port("127.0.0.1")) > 0
                                  : impl_->http.bind_to_port("127.0.0.1", impl_->puerto = o.puerto);
    if (!ok) throw std::runtime_error("No se pudo escuchar en 127.0.0.1:" + std::to_string(o.puerto));
    return impl_->puerto;
}

// Blocks the calling thread until the server stops, so detener has to be called from another one.
void Servidor::atender() { impl_->http.listen_after_bind(); }

void Servidor::detener() { impl_->http.stop(); }

} // namespace standin
