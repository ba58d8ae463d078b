/*
 * Keeps JSON records and small text values in two SQLite tables. Statements throw when a step
 * fails, and `correr` wraps a body in a locked transaction, so such an exception undoes all the
 * body wrote. The single reads and writes take no lock themselves; threads that share the store
 * must call them inside `transaccion`.
 */
#include "core/almacen.h"

#include "core/tiempo.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace standin {

namespace {

// One prepared statement, finalized at the end of its scope even when `paso` throws. Parameters
// count from 1 and columns from 0, as in SQLite. It must not be copied, since both copies would
// finalize the same statement.
struct Sentencia {
    Sentencia(sqlite3 *db, const char *sql) : db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    ~Sentencia() { sqlite3_finalize(st); }
    Sentencia &texto(int i, const std::string &v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as `registro.dump()`
        // may be gone by the time `paso` runs.
        sqlite3_bind_text(st, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool paso() {
        const int r = sqlite3_step(st);
        if (r == SQLITE_ROW) return true;
        if (r == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    std::string columna(int i) const {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        // The size is asked after the text, so it counts the converted bytes, and using it keeps
        // any embedded zero byte. NULL gives "".
        return t ? std::string(t, size_t(sqlite3_column_bytes(st, i))) : std::string();
    }
    sqlite3 *db;
    sqlite3_stmt *st = nullptr;
};

// Runs at every open, hence IF NOT EXISTS. The primary key is what the ON CONFLICT in `guardar`
// relies on, and the index serves `cambiadosDesde`.
const char *kEsquema = R"sql(
CREATE TABLE IF NOT EXISTS registros (
  tipo TEXT NOT NULL,
  id TEXT NOT NULL,
  datos TEXT NOT NULL,
  cambiado_en TEXT NOT NULL,
  PRIMARY KEY (tipo, id)
);
CREATE INDEX IF NOT EXISTS registros_cambios ON registros (tipo, cambiado_en);
CREATE TABLE IF NOT EXISTS meta (clave TEXT PRIMARY KEY, valor TEXT NOT NULL);
)sql";

} // namespace

Almacen::Almacen(const std::string &archivo) {
    const auto carpeta = std::filesystem::path(archivo).parent_path();
    if (!carpeta.empty()) std::filesystem::create_directories(carpeta);
    // Asked before the open, which creates the file; an existing file keeps the mode it has.
    const bool nuevo = !std::filesystem::exists(archivo);
    if (sqlite3_open(archivo.c_str(), &db_) != SQLITE_OK) {
        // A failed open normally still yields a handle, which carries the message and has to be
        // closed; it is null only when memory ran out.
        const std::string error = db_ ? sqlite3_errmsg(db_) : "sin memoria";
        sqlite3_close(db_);
        throw std::runtime_error("No se pudo abrir " + archivo + ": " + error);
    }
    if (nuevo) ::chmod(archivo.c_str(), 0600); // it holds the demo passwords
    // Waits up to 5 seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    exec(kEsquema);
}

Almacen::~Almacen() { sqlite3_close(db_); }

void Almacen::exec(const char *sql) const {
    char *error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string texto = error ? error : "error";
        sqlite3_free(error);
        throw std::runtime_error("SQLite: " + texto);
    }
}

void Almacen::correr(const std::function<void()> &cuerpo) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock at the start, so a body that reads first cannot fail later
    // when it turns to writing. The mutex is not recursive: `cuerpo` must not start another
    // transaction on this store.
    exec("BEGIN IMMEDIATE");
    try {
        cuerpo();
    } catch (...) {
        exec("ROLLBACK");
        throw;
    }
    exec("COMMIT");
}

std::vector<Json> Almacen::consultar(const char *sql, const std::string &a, const std::string &b) const {
    Sentencia s(db_, sql);
    s.texto(1, a);
    // An empty `b` is left unbound, for statements that have only ?1.
    if (!b.empty()) s.texto(2, b);
    std::vector<Json> out;
    while (s.paso()) out.push_back(Json::parse(s.columna(0)));
    return out;
}

std::optional<Json> Almacen::leer(const std::string &tipo, const std::string &id) const {
    auto filas = consultar("SELECT datos FROM registros WHERE tipo = ?1 AND id = ?2", tipo, id);
    if (filas.empty()) return std::nullopt;
    return std::move(filas.front());
}

Json Almacen::leerOFallar(const std::string &tipo, const std::string &id, const std::string &mensaje) const {
    auto r = leer(tipo, id);
    if (!r) throw noEncontrado(mensaje);
    return std::move(*r);
}

std::vector<Json> Almacen::todos(const std::string &tipo) const {
    return consultar("SELECT datos FROM registros WHERE tipo = ?1 ORDER BY rowid", tipo);
}

void Almacen::guardar(const std::string &tipo, const Json &registro) {
    Sentencia s(db_, "INSERT INTO registros (tipo, id, datos, cambiado_en) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (tipo, id) DO UPDATE SET datos = excluded.datos, cambiado_en = excluded.cambiado_en");
    // A record without an "id", or with one that is not text, throws here before anything is
    // written.
    s.texto(1, tipo).texto(2, registro.at("id").get<std::string>()).texto(3, registro.dump());
    s.texto(4, tiempo::iso(tiempo::ahora()));
    s.paso();
}

void Almacen::borrar(const std::string &tipo, const std::string &id) {
    Sentencia s(db_, "DELETE FROM registros WHERE tipo = ?1 AND id = ?2");
    s.texto(1, tipo).texto(2, id);
    s.paso();
}

std::vector<Json> Almacen::cambiadosDesde(const std::string &tipo, const std::string &desde) const {
    // Moments are compared as text, so this relies on the text order of `tiempo::iso` values being
    // their time order.
    return consultar("SELECT datos FROM registros WHERE tipo = ?1 AND cambiado_en >= ?2 ORDER BY rowid", tipo, desde);
}

std::optional<std::string> Almacen::meta(const std::string &clave) const {
    Sentencia s(db_, "SELECT valor FROM meta WHERE clave = ?1");
    s.texto(1, clave);
    if (!s.paso()) return std::nullopt;
    return s.columna(0);
}

void Almacen::meta(const std::string &clave, const std::string &valor) {
    Sentencia s(db_, "INSERT INTO meta (clave, valor) VALUES (?1, ?2) ON CONFLICT (clave) DO UPDATE SET valor = excluded.valor");
    s.texto(1, clave).texto(2, valor);
    s.paso();
}

// A series not used yet counts as 0 and gives 1; a stored "7" gives 8. The read and the write are
// separate statements, so concurrent callers need `transaccion` to get different numbers.
int64_t Almacen::siguiente(const std::string &serie) {
    const std::string clave = "serie:" + serie;
    const int64_t n = std::stoll(meta(clave).value_or("0")) + 1;
    meta(clave, std::to_string(n));
    return n;
}

bool Almacen::vacio() const {
    Sentencia s(db_, "SELECT 1 FROM registros LIMIT 1");
    return !s.paso();
}

} // namespace standin
