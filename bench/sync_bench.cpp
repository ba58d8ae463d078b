// Synchronisation runs against the scripted service on loopback: a pull of 10 000 articles
// and 10 000 customers merged into a fresh database (and again into a filled one, where every
// row is replaced), and the replay of 1 000 queued operations.
#include "bench_main.h"
#include "datos.h"
#include "fake_platform.h"
#include "fake_service.h"
#include "run_sync.h"

#include "core/config/settings.h"
#include "core/offline/offline_queue.h"
#include "core/offline/sync_service.h"
#include "core/platform/platform.h"

#include <QTemporaryDir>

namespace {

using OJson = nlohmann::ordered_json;
using datos::articulos;

// The values vary so that rows differ: discounts cycle from 0 to 14, and every third customer has
// a credit limit while the others carry null. The ids depend only on the index, so a second pull
// of the same list names the same rows.
OJson clientes(int n) {
    OJson list = OJson::array();
    for (int i = 0; i < n; ++i) {
        list.push_back({{"id", "cli-" + std::to_string(i)},
                        {"nombre", "Cliente Número " + std::to_string(i)},
                        {"dni_cuit", std::to_string(20000000 + i)},
                        {"condicion_iva", "consumidor_final"},
                        {"direccion", "Calle " + std::to_string(i % 300) + " 123"},
                        {"telefono", "11" + std::to_string(40000000 + i)},
                        {"email", "cliente" + std::to_string(i) + "@example.com"},
                        {"zona", nullptr},
                        {"porcentaje_descuento", i % 15},
                        {"activo", true},
                        {"limite_cuenta_corriente", i % 3 == 0 ? OJson(5000000) : OJson(nullptr)},
                        {"version", 1}});
    }
    return list;
}

// Fakes installed, the service on loopback, a database in a temporary directory.
struct Setup {
    test::FakePlatform fakes;
    test::FakeService service;
    // Declared before the database and the sync service, and so destroyed after them: the
    // directory is removed only once they have let go.
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<SyncService> sync;

    Setup() {
        platform::setServices(fakes.services());
        settings::setApiBaseUrl(QUrl(service.baseUrl()));
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    }
    // The database is null in a benchmark that never calls freshDatabase(), hence the check. It is
    // closed before the platform fakes are taken away.
    ~Setup() {
        if (db) db->close();
        platform::setServices({});
    }
    // Replaces the database, its directory and the sync service together. The old database is
    // closed first, because assigning `dir` deletes the old directory with the file in it.
    void freshDatabase() {
        if (db) db->close();
        dir = std::make_unique<QTemporaryDir>();
        db = std::make_shared<AppDatabase>(db::LazyConnection{[p = dir->filePath("tornelo.sqlite")] { return p; }});
        test::runSync(db->select(db->syncMeta).get()); // opened and migrated
        auto client = std::make_shared<ApiClient>();
        client->setToken(QStringLiteral("tok"));
        // The service is rebuilt each time because the previous one was made for the old database.
        sync = std::make_shared<SyncService>(db, client);
    }
    // Counts articles and customers together by reading both tables in full, so it is called
    // outside the timed loop.
    qint64 count() {
        return qint64(test::runSync(db->select(db->localArticulos).get()).size() +
                      test::runSync(db->select(db->localClientes).get()).size());
    }
};

// Sent as a type the fake service does not compress: its gzip and brotli of several
// megabytes would take seconds and measure the fake, not the run (the client ignores the type).
void pullAnswer(Setup &s, int nArticulos, int nClientes) {
    OJson body = {{"changes", {{"articulos", articulos(nArticulos)}, {"clientes", clientes(nClientes)}}},
                  {"server_time", "2026-03-07T12:00:00+00:00"}};
    s.service.on("GET", "/sync/pull", test::Answer::text(200, body.dump(), "application/octet-stream"));
}

// A whole run whose pull brings the lists: request, parsing, mapping and the merges.
void BM_PullMerge(benchmark::State &state) {
    // The three ranges follow the order of the names given to ArgNames: articles, customers and
    // whether rows are replaced.
    const int nArticulos = int(state.range(0)), nClientes = int(state.range(1));
    const bool refill = state.range(2) != 0;
    Setup s;
    pullAnswer(s, nArticulos, nClientes);
    s.freshDatabase();
    // The first fill happens before the timed loop, so every measured run meets rows that are
    // already there.
    if (refill) test::runSync(s.sync->sincronizar(), std::chrono::minutes(2));
    for (auto _ : state) {
        // A merge into an empty database can be measured only once per database, so each iteration
        // gets a new one with the clock stopped. When replacing, the same database is kept.
        if (!refill) {
            state.PauseTiming();
            s.freshDatabase();
            state.ResumeTiming();
        }
        test::runSync(s.sync->sincronizar(), std::chrono::minutes(2));
    }
    // Checks the last database only. It holds after refills too: replaced rows must not add up, so
    // 10 000 and 10 000 stay 20 000 however many times the pull ran.
    if (s.count() != nArticulos + nClientes) state.SkipWithError("rows missing");
    // Gives the report a rate in rows per second beside the time.
    state.SetItemsProcessed(state.iterations() * (nArticulos + nClientes));
}
// Wall-clock time is used because much of a run is spent waiting on the service, which CPU time
// would leave out. The iteration count is fixed, so the library does not repeat these long runs to
// find its own.
BENCHMARK(BM_PullMerge)
    ->ArgNames({"articulos", "clientes", "replace"})
    ->Args({10000, 0, 0})
    ->Args({0, 10000, 0})
    ->Args({10000, 10000, 0})
    ->Args({10000, 10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The request and the parsing of the same answer alone, without the merge: the merge's share
// of BM_PullMerge is the difference.
void BM_PullFetchOnly(benchmark::State &state) {
    const int nArticulos = int(state.range(0)), nClientes = int(state.range(1));
    Setup s;
    // The same body and content type as in BM_PullMerge; the two times can be subtracted only
    // while they match.
    pullAnswer(s, nArticulos, nClientes);
    s.freshDatabase();
    ApiClient client;
    for (auto _ : state) {
        auto response = test::runSync(client.get(QStringLiteral("/sync/pull")), std::chrono::minutes(2));
        // Keeps the compiler from dropping a response that nothing else reads.
        benchmark::DoNotOptimize(response);
    }
    state.SetItemsProcessed(state.iterations() * (nArticulos + nClientes));
}
BENCHMARK(BM_PullFetchOnly)
    ->ArgNames({"articulos", "clientes"})
    ->Args({10000, 0})
    ->Args({0, 10000})
    ->Args({10000, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// 1 000 queued operations, each posted and accepted in turn, then an empty pull.
void BM_Replay1000(benchmark::State &state) {
    constexpr int kOps = 1000;
    Setup s;
    // The answer has no "changes", so the pull that ends the run brings no rows to merge.
    s.service.on("GET", "/sync/pull", test::Answer::json(OJson{{"server_time", "T"}}));
    s.service.on("POST", "/clientes", test::Answer::json(201, OJson::object()));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a full queue, and the run before it emptied the last one, so the
        // database is filled again with the clock stopped.
        s.freshDatabase();
        auto rows = clientes(kOps);
        // One transaction for all 1 000 rows and their operations keeps the preparation short. The
        // list is captured by copy, so the function does not depend on the local variable.
        test::runSync(s.db->transaction([rows](db::Transaction &tx) {
            for (const auto &c : rows) {
                // The same id goes into the customer row and its queued operation, which ties the
                // two together.
                const QString id = QString::fromStdString(c["id"].get<std::string>());
                tx.into(LocalClientesTable::definition())
                    .insert(LocalClientesCompanion::insert({.id = id, .nombre = "x", .pendienteSync = true}));
                offline_queue::encolarOperacion(tx, {.entidadLocalId = id,
                                                     .ocurridaEn = QDateTime::currentDateTimeUtc(),
                                                     .payload = c,
                                                     .tipoOperacion = QStringLiteral("crear_cliente")});
            }
        }));
        // Empties the request log so that the count below covers this iteration alone.
        s.service.clearRequests();
        state.ResumeTiming();
        test::runSync(s.sync->sincronizar(), std::chrono::minutes(2));
        state.PauseTiming();
        // The count must be exact, so an operation sent twice fails the check just as a missing
        // one does.
        if (s.service.requests("POST", "/clientes").size() != kOps) state.SkipWithError("operations not sent");
        // Being sent is not enough: the queue has to be empty as well, which shows that the
        // answers were accepted.
        if (!test::runSync(s.db->select(s.db->operacionesPendientes).get()).empty())
            state.SkipWithError("operations left");
        // The checks ran with the clock stopped; it has to be running again when the iteration
        // ends.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_Replay1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// For comparison, the two parts of a replayed operation alone, 1 000 times each: the request
// and its answer, and the transaction that accepts it (a durable commit).
void BM_Post1000Alone(benchmark::State &state) {
    // No database is created here: the client talks to the service directly, so only the request
    // and its answer are timed.
    Setup s;
    s.service.on("POST", "/clientes", test::Answer::json(201, OJson::object()));
    ApiClient client;
    // The posts go one after another, each waited for, as in the replay. One iteration is all 1
    // 000 of them.
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) test::runSync(client.post(QStringLiteral("/clientes"), OJson{{"id", i}}));
}
BENCHMARK(BM_Post1000Alone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Accept1000Alone(benchmark::State &state) {
    Setup s;
    for (auto _ : state) {
        state.PauseTiming();
        // A new database for each iteration, so the operation ids start again at 1, which the loop
        // below relies on.
        s.freshDatabase();
        test::runSync(s.db->transaction([](db::Transaction &tx) {
            for (int i = 0; i < 1000; ++i) {
                // The customers are numbered from 0 to 999 and queued in that order.
                const QString id = QString::number(i);
                tx.into(LocalClientesTable::definition())
                    .insert(LocalClientesCompanion::insert({.id = id, .nombre = "x", .pendienteSync = true}));
                offline_queue::encolarOperacion(tx, {.entidadLocalId = id,
                                                     .ocurridaEn = QDateTime::currentDateTimeUtc(),
                                                     .payload = OJson::object(),
                                                     .tipoOperacion = QStringLiteral("crear_cliente")});
            }
        }));
        state.ResumeTiming();
        // One transaction per operation, so the figure includes 1 000 separate commits; a single
        // transaction around the loop would hide their cost.
        for (int i = 1; i <= 1000; ++i)
            test::runSync(s.db->transaction([i](db::Transaction &tx) {
                const auto &ops = OperacionesPendientesTable::definition();
                const auto &clientes = LocalClientesTable::definition();
                // Operation ids count from 1 and customer ids from 0: operation 1 belongs to
                // customer "0" and operation 1000 to customer "999". Both changes share a
                // transaction, so an operation never leaves the queue with its customer still
                // marked as pending.
                tx.deleteFrom(ops).where(ops.id.equals(qint64(i))).go();
                tx.update(clientes).where(clientes.id.equals(QString::number(i - 1))).write({.pendienteSync = false});
            }));
    }
}
BENCHMARK(BM_Accept1000Alone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv) { return bench::run(argc, argv); }
