// The local database under load: 100 000 articles inserted in one batch, the offline article
// search over them (LIKE '%text%' on three columns), and the delay of a watched query's new
// result after a single-row update.
#include "bench_main.h"
#include "run_sync.h"

#include "core/offline/app_database.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

namespace {

// The ids searched and updated below are spelled out as literals: the insert check looks up
// art-099999, the last row, and other benchmarks use art-050000, art-060000 and INT-042424. A
// smaller count would leave them without a row.
constexpr int kArticles = 100000;
// Taken in turn by `i % 8`, so each word names 12 500 of the 100 000 articles. The searches below
// depend on this: "creatina" is one of the words and "yerba" is not.
const char *const kWords[] = {"Agua", "Barra", "Proteina", "Creatina", "Toalla", "Guantes", "Bebida", "Shaker"};

std::vector<LocalArticulosCompanion> makeArticles() {
    std::vector<LocalArticulosCompanion> rows;
    rows.reserve(kArticles);
    for (int i = 0; i < kArticles; ++i) {
        // Six digits with leading zeros, so 42424 becomes "042424" and its id "art-042424".
        const QString n = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        // Barcodes are "779" and ten digits: article 1 gets 1000000000 + 7919, so "7791000007919".
        // The LL keeps the product in 64 bits. The largest offset, 99999 * 7919 = 791892081, stays
        // below the modulus, so no two articles share a code.
        rows.push_back(LocalArticulosCompanion::insert(
            {.id = "art-" + n,
             .codigoBarras = QString("779%1").arg(qint64(1000000000) + i * 7919LL % 1000000000),
             .codigoInterno = "INT-" + n,
             .descripcion = QString("%1 %2 500 ml").arg(QLatin1String(kWords[i % 8]), n),
             .marca = QString("Marca %1").arg(i % 40),
             .rubro = QString("Rubro %1").arg(i % 12),
             .precioCosto = 1000 + i % 500,
             .precioVenta = 2000 + i % 700,
             .stockActual = i % 30}));
    }
    return rows;
}

// A database in a temporary directory, opened and migrated.
struct Fixture {
    // Declared before `db`, because the connection's path is taken from it, and destroyed after
    // it, so the directory outlives the database that uses it.
    QTemporaryDir dir;
    AppDatabase db{db::LazyConnection{[p = dir.filePath("tornelo.sqlite")] { return p; }}};
    // The connection is lazy, so a first read is awaited here. Opening and migrating then fall in
    // the constructor and not in the first measured statement.
    Fixture() { test::runSync(db.select(db.syncMeta).get()); }
    void fill(const std::vector<LocalArticulosCompanion> &rows) {
        test::runSync(db.batch([&](db::Batch &b) { b.insertAll(db.localArticulos, rows); }), std::chrono::minutes(2));
    }
};

// Built on the first call and kept for the whole run. Callers fetch it before their loop, so
// making the rows is not timed.
const std::vector<LocalArticulosCompanion> &articles() {
    static const auto rows = makeArticles();
    return rows;
}

// One filled database shared by the search, watch and update benchmarks, made by whichever asks
// first. What one of them writes is still there for the next, so they update different rows or
// tables.
Fixture &filled() {
    static Fixture *f = [] {
        auto *fixture = new Fixture;
        fixture->fill(articles());
        return fixture;
    }();
    return *f;
}

void BM_Insert100000InOneBatch(benchmark::State &state) {
    const auto &rows = articles();
    for (auto _ : state) {
        state.PauseTiming();
        Fixture f;
        state.ResumeTiming();
        f.fill(rows);
        state.PauseTiming();
        // Looks for the last row of the batch with the clock stopped. Anything but exactly one
        // match marks the run as failed, so a batch that stored nothing can't pass for a fast one.
        if (test::runSync(f.db.select(f.db.localArticulos).where(f.db.localArticulos.id.equals("art-099999")).get())
                .size() != 1)
            state.SkipWithError("rows missing");
        state.ResumeTiming();
    }
    // Gives a rate in articles per second, not batches: five iterations count as 500 000 items.
    state.SetItemsProcessed(state.iterations() * kArticles);
}
BENCHMARK(BM_Insert100000InOneBatch)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The offline search of the article repository: every row whose description, barcode or
// internal code contains the text.
void BM_OfflineSearch(benchmark::State &state, QString text) {
    auto &f = filled();
    const auto &t = f.db.localArticulos;
    // The leading % lets the text match anywhere in a column, which also keeps SQLite from using
    // an ordinary index: the search reads through the table whatever the text.
    const QString pattern = "%" + text.trimmed() + "%";
    size_t found = 0;
    for (auto _ : state) {
        auto rows = test::runSync(
            f.db.select(t)
                .where(t.descripcion.like(pattern) || t.codigoBarras.like(pattern) || t.codigoInterno.like(pattern))
                .get());
        // Overwritten each time, so the counter shows the rows of one search and not a sum over
        // the iterations.
        found = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(found);
}
BENCHMARK_CAPTURE(BM_OfflineSearch, one_article, QString("INT-042424"))->Unit(benchmark::kMillisecond)->UseRealTime();
// By description and internal code this finds 042420 to 042429 and 004242, eleven articles,
// besides those whose barcode happens to contain the digits.
BENCHMARK_CAPTURE(BM_OfflineSearch, a_few, QString("04242"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OfflineSearch, nothing, QString("yerba"))->Unit(benchmark::kMillisecond)->UseRealTime();
// SQLite's LIKE ignores case for ASCII letters, so this matches "Creatina" and returns 12 500
// rows. Beside the search without matches, it shows what building the result costs.
BENCHMARK_CAPTURE(BM_OfflineSearch, an_eighth, QString("creatina"))->Unit(benchmark::kMillisecond)->UseRealTime();

// Notes when an awaited statement has completed on the UI thread.
async::Task<void> noteCompletion(async::Task<qint64> statement, QElapsedTimer *timer, qint64 *at) {
    // `timer` and `at` point to locals of one measuring round, so the caller must wait for this
    // task before that round ends.
    co_await std::move(statement);
    *at = timer->nsecsElapsed();
}

// From issuing a single-row update to the watched query's new result on the UI thread. The
// counter "after_commit_us" is the part after the update's own completion (its commit).
template <typename Query, typename Update> void measureEmission(benchmark::State &state, Query query, Update update) {
    int emissions = 0;
    QEventLoop loop;
    auto subscription = query.watch().listen([&](const auto &) {
        ++emissions;
        loop.quit();
    });
    // The first result comes from subscribing, not from an update. It is consumed here so that the
    // first round doesn't count it as its own.
    loop.exec(); // first result
    int round = 0;
    double afterCommit = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Read before the update is issued, so the wait below ends only on a later result. In a
        // first round with one emission so far, it ends when the count reaches 2.
        const int before = emissions;
        qint64 updatedAt = -1;
        auto done = noteCompletion(update(++round), &timer, &updatedAt);
        while (emissions == before) loop.exec();
        const qint64 emittedAt = timer.nsecsElapsed();
        state.SetIterationTime(double(emittedAt) / 1e9);
        // The new result can reach the listener before the update's completion is noted. Until
        // this returns, `updatedAt` may still be -1 and the task still uses the round's locals.
        test::runSync(std::move(done));
        afterCommit += double(emittedAt - updatedAt) / 1e3;
    }
    state.counters["after_commit_us"] = afterCommit / double(state.iterations());
}

void BM_WatchEmission_PendingOperations(benchmark::State &state) {
    auto &f = filled();
    const auto &op = f.db.operacionesPendientes;
    // Twenty operations give the watched query a short list to reload. Only the one with local id
    // "3" is updated in the rounds.
    for (int i = 0; i < 20; ++i) {
        test::runSync(f.db.into(op).insert(
            OperacionesPendientesCompanion::insert({.tipoOperacion = "crear_venta",
                                                    .entidadLocalId = QString::number(i),
                                                    .payload = "{}",
                                                    .ocurridaEn = QDateTime::currentDateTimeUtc()})));
    }
    // Each round writes a new number to `intentos`, so the row really changes, while `estado` is
    // left alone and the row stays in the watched result.
    measureEmission(state, f.db.select(op).where(op.estado.equals("pendiente")).orderBy({op.id.asc()}), [&](int round) {
        return f.db.update(op).where(op.entidadLocalId.equals("3")).write({.intentos = round});
    });
}
BENCHMARK(BM_WatchEmission_PendingOperations)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(500);

void BM_WatchEmission_OneArticleOf100000(benchmark::State &state) {
    auto &f = filled();
    const auto &t = f.db.localArticulos;
    measureEmission(state, f.db.select(t).where(t.id.equals("art-050000")), [&](int round) {
        return f.db.update(t).where(t.id.equals("art-050000")).write({.stockActual = round});
    });
}
BENCHMARK(BM_WatchEmission_OneArticleOf100000)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(500);

// The same update without a watcher, for comparison: its share is the commit itself.
void BM_SingleRowUpdateAlone(benchmark::State &state) {
    auto &f = filled();
    const auto &t = f.db.localArticulos;
    int round = 0;
    // Writes a different value each time, as the watched benchmarks do, and uses a row none of
    // them touches.
    for (auto _ : state) test::runSync(f.db.update(t).where(t.id.equals("art-060000")).write({.stockActual = ++round}));
}
BENCHMARK(BM_SingleRowUpdateAlone)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(500);

} // namespace

int main(int argc, char **argv) { return bench::run(argc, argv); }
