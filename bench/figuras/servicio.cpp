// Against the scripted service: the longest event-loop stall during a pull of 10 000 records,
// and the last key of an article search typed a key at a time against one search alone.
#include "figuras/figuras.h"

#include "medicion.h"
#include "datos.h"

#include "fake_platform.h"
#include "fake_service.h"
#include "local_database.h"
#include "run_sync.h"

#include "controllers/articulos_controller.h"
#include "core/config/settings.h"
#include "core/offline/sync_service.h"
#include "core/platform/platform.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace figuras_servicio {

using medicion::informar;
using OJson = nlohmann::ordered_json;

// Installs the platform fakes and points the API base URL at the scripted service while the object
// lives. Both figures build it first, so the database, client or container they create afterwards
// already finds these settings.
struct Servicio {
    test::FakePlatform fakes;
    test::FakeService service;
    Servicio() {
        platform::setServices(fakes.services());
        settings::setApiBaseUrl(QUrl(service.baseUrl()));
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    }
    // The body runs before the members are destroyed, so the platform is given an empty set of
    // services while `fakes` still exists.
    ~Servicio() { platform::setServices({}); }
};

// A service whose search is a LIKE scan over 10 000 articles, one at a time (as a service
// with one database connection works).
class Catalogo {
public:
    Catalogo() {
        sqlite3_open(":memory:", &db_);
        // The table has no index on the searched columns.
        sqlite3_exec(db_, "CREATE TABLE a(id TEXT, descripcion TEXT, codigo TEXT)", nullptr, nullptr, nullptr);
        // One transaction around the 10 000 inserts, so SQLite does not start and commit one for
        // each row.
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO a VALUES(?,?,?)", -1, &st, nullptr);
        for (int i = 0; i < 10000; ++i) {
            // 1000000000 + i has ten digits for every i here, so the codes are 13 characters long:
            // i = 0 gives "7791000000000", i = 42 gives "7791000000042".
            const std::string id = "art-" + std::to_string(i), d = datos::descripcion(i).toStdString(),
                              c = "779" + std::to_string(1000000000 + i);
            // SQLITE_TRANSIENT makes SQLite copy the text. The strings die at the end of each
            // pass, while the bindings survive sqlite3_reset.
            sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, d.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, c.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            // Readies the statement for the next row. The old bindings stay, but all three are
            // overwritten before the next step.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~Catalogo() { sqlite3_close(db_); }

    // The lock is held for the whole scan, so searches handled at the same moment wait for one
    // another and a scan for an earlier key can delay the answer to the last one.
    test::Answer buscar(const test::RecordedRequest &r) {
        std::lock_guard lock(mutex_);
        // The text starts 7 characters after the match, the length of "search=": "search=agua"
        // gives "agua". Without the parameter the text is empty and the pattern "%%" matches every
        // row.
        const auto igual = r.query.find("search=");
        const std::string texto = igual == std::string::npos ? "" : r.query.substr(igual + 7);
        sqlite3_stmt *st = nullptr;
        // ?1 appears twice, so one bind serves both columns. The leading % rules out an index
        // lookup and the ORDER BY has to sort the matches, so the scan is complete before the
        // first row comes out.
        sqlite3_prepare_v2(db_, "SELECT id, descripcion FROM a WHERE descripcion LIKE ?1 OR codigo LIKE ?1 ORDER BY descripcion",
                           -1, &st, nullptr);
        const std::string patron = "%" + texto + "%";
        sqlite3_bind_text(st, 1, patron.c_str(), -1, SQLITE_TRANSIENT);
        OJson data = OJson::array();
        // Stepping goes on past 50 rows and only the answer is capped. The column pointers are
        // valid until the next step, so they are copied into the JSON at once.
        while (sqlite3_step(st) == SQLITE_ROW)
            if (data.size() < 50)
                data.push_back({{"id", reinterpret_cast<const char *>(sqlite3_column_text(st, 0))},
                                {"descripcion", reinterpret_cast<const char *>(sqlite3_column_text(st, 1))},
                                {"precio_costo", 100},
                                {"precio_venta", 150}});
        sqlite3_finalize(st);
        // The total is the number of rows sent, at most 50, and not the number that matched; with
        // last_page at 1 there is no further page to ask for.
        return test::Answer::json(OJson{{"data", data}, {"current_page", 1}, {"last_page", 1}, {"total", data.size()}});
    }

private:
    sqlite3 *db_ = nullptr;
    std::mutex mutex_;
};

} // namespace figuras_servicio

void figuras::pull() {
    using namespace figuras_servicio;
    medicion::titulo("Pull de 10 000 registros");
    Servicio s;
    // The body is built and registered before the clock starts, so generating 10 000 records is
    // not part of the figure.
    OJson body = {{"changes", {{"articulos", datos::articulos(10000)}}}, {"server_time", "2026-03-07T12:00:00+00:00"}};
    s.service.on("GET", "/sync/pull", test::Answer::json(body));
    QTemporaryDir dir;
    auto db = std::make_shared<AppDatabase>(db::LazyConnection{[p = dir.filePath("tornelo.sqlite")] { return p; }});
    // The first query opens the database, which the lazy connection puts off until then, and so
    // keeps that work out of the measured run.
    test::runSync(db->select(db->syncMeta).get());
    auto client = std::make_shared<ApiClient>();
    client->setToken(QStringLiteral("tok"));
    auto sync = std::make_shared<SyncService>(db, client);
    medicion::MedidorDeTrabas trabas;
    // The stall meter starts before the clock and is read after it, so it covers the whole run.
    trabas.empezar();
    QElapsedTimer t;
    t.start();
    test::runSync(sync->sincronizar(), std::chrono::minutes(2));
    const double total = t.nsecsElapsed() / 1e6;
    // The meter takes its own 1 ms tick off the longest gap: a gap of 12 ms is reported as 11.
    const double traba = trabas.terminar();
    informar("pull completo (ms)", total, "ms", "(informativo)", true);
    informar("traba más larga del bucle de eventos (ms)", traba, "ms", "< 50", traba < 50);
    // Closes the database while its temporary directory still exists; `dir` removes the directory
    // when the function ends.
    db->close();
}

void figuras::busqueda() {
    using namespace figuras_servicio;
    medicion::titulo("Búsqueda de artículos tecla por tecla (10 000 artículos)");
    Servicio s;
    Catalogo catalogo;
    s.service.on("GET", "/articulos", [&catalogo](const test::RecordedRequest &r) { return catalogo.buscar(r); });
    test::TempDatabaseFile file;
    state::ProviderContainer container({test::localDatabaseOverride(file)});
    namespace ac = articulos_controller;

    // An empty text means no measurement is on: the listener below then ignores whatever arrives.
    QString ultimoTexto;
    QElapsedTimer desde;
    // -1 marks an answer still awaited. The listener writes only while the value is negative, so
    // the first data state counts and later ones do not overwrite it.
    double respuesta = -1;
    auto sub = container.listen<state::AsyncValue<PaginatedResponse<ArticuloModel>>>(ac::articulosListProvider,
                                [&](const state::AsyncValue<PaginatedResponse<ArticuloModel>> *, const state::AsyncValue<PaginatedResponse<ArticuloModel>> &v) {
                                    if (v.isData() && respuesta < 0 && !ultimoTexto.isEmpty())
                                        respuesta = desde.nsecsElapsed() / 1e6;
                                });
    const auto filtros = container.read(ac::articuloFiltersProvider.notifier());
    const auto buscar = [&](const QString &texto) {
        filtros->set(filtros->state().copyWith(texto));
    };
    // Each text as one request alone, waited for, then typed a key every 40 ms: the time from the
    // last key to its answer. Three rounds of five words; the medians of the fifteen are compared
    // (single answers take 2-3 ms, so five alone move the ratio by a third).
    const auto sola = [&](const QString &texto) {
        ultimoTexto = texto;
        respuesta = -1;
        desde.start();
        buscar(texto);
        test::waitUntil([&] { return respuesta >= 0; }, std::chrono::seconds(30));
        return respuesta;
    };
    // For "agua" the prefixes "a", "ag" and "agu" are each followed by a pause with the
    // measurement off; the clock starts just before "agua" is set.
    const auto tecleada = [&](const QString &palabra) {
        ultimoTexto.clear();
        for (int i = 1; i <= palabra.size(); ++i) {
            const bool ultima = i == palabra.size();
            if (ultima) {
                ultimoTexto = palabra;
                respuesta = -1;
                desde.start();
            }
            buscar(palabra.left(i));
            // A condition that is never met turns the wait into a 40 ms pause during which events
            // are still handled.
            if (!ultima) test::waitUntil([] { return false; }, std::chrono::milliseconds(40));
        }
        test::waitUntil([&] { return respuesta >= 0; }, std::chrono::seconds(30));
        return respuesta;
    };
    std::vector<double> solas, tecleadas;
    for (int ronda = 0; ronda < 3; ++ronda) {
        for (const char *texto : {"prote", "agua", "barra", "toalla", "shaker"}) {
            solas.push_back(sola(QString::fromLatin1(texto)));
            tecleadas.push_back(tecleada(QString::fromLatin1(texto)));
        }
    }
    // Takes a copy, so the caller's order is kept. Fifteen values give index 7, the eighth
    // smallest; the vector must not be empty.
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double una = mediana(solas);
    respuesta = mediana(tecleadas);
    informar("una búsqueda sola, mediana (ms)", una, "ms", "(piso)", true);
    informar("última tecla hasta su respuesta, mediana (ms)", respuesta, "ms", "(informativo)", true);
    // The limit is inclusive: 3 ms against 2 ms gives 1.5 and passes.
    informar("última tecla / una búsqueda", respuesta / una, "x", "<= 1.5", respuesta / una <= 1.5);
}

