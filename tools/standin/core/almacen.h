#pragma once

// The stand-in's one business, in a SQLite file of its own: every record is a JSON object
// kept by kind and id, with the moment it last changed (what /sync/pull reads). Requests run
// one at a time, each as one transaction.

#include "core/rutas.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

struct sqlite3;

namespace standin {

class Almacen {
public:
    explicit Almacen(const std::string &archivo); // created (mode 0600) when missing
    ~Almacen();
    Almacen(const Almacen &) = delete;
    Almacen &operator=(const Almacen &) = delete;

    // Runs `f` alone and as one transaction; an exception undoes its writes and passes on.
    template <typename F> auto transaccion(F &&f) {
        using R = decltype(f());
        if constexpr (std::is_void_v<R>) {
            correr([&] { f(); });
        } else {
            std::optional<R> resultado;
            correr([&] { resultado.emplace(f()); });
            return std::move(*resultado);
        }
    }

    std::optional<Json> leer(const std::string &tipo, const std::string &id) const;
    // The record, or a 404 refusal with `mensaje`.
    Json leerOFallar(const std::string &tipo, const std::string &id, const std::string &mensaje) const;
    std::vector<Json> todos(const std::string &tipo) const; // in the order first saved
    // Inserts or replaces the record with the same "id" (a text); its change moment is now.
    void guardar(const std::string &tipo, const Json &registro);
    void borrar(const std::string &tipo, const std::string &id); // only for kinds nobody pulls
    // Records changed at or after `desde` (a moment as written by tiempo::iso).
    std::vector<Json> cambiadosDesde(const std::string &tipo, const std::string &desde) const;

    std::optional<std::string> meta(const std::string &clave) const;
    void meta(const std::string &clave, const std::string &valor);
    int64_t siguiente(const std::string &serie); // 1, 2, 3... per series
    bool vacio() const;

private:
    void correr(const std::function<void()> &cuerpo);
    void exec(const char *sql) const;
    std::vector<Json> consultar(const char *sql, const std::string &a, const std::string &b = {}) const;

    sqlite3 *db_ = nullptr;
    std::mutex mutex_;
};

} // namespace standin
