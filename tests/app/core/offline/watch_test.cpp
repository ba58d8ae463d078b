// Watched queries: a new result after every committed change of their table, and none otherwise.
#include "temp_database.h"
#include "run_sync.h"

#include "core/offline/app_database.h"

#include <gtest/gtest.h>

using test::runSync;

namespace watch_test {

// Each test starts with the first, empty result already counted, so `counts` is {0} and waitFor(n)
// waits for n - 1 further emissions. Members are destroyed in reverse order: the subscription goes
// before the list its callback writes to, and the database before its file.
class WatchTest : public ::testing::Test {
protected:
    // Declared before `db`, whose initializer asks it for the connection.
    test::TempDatabaseFile file;
    AppDatabase db{file.connection()};
    // Never cleared during a test, so expected sizes and the argument of waitFor() are totals
    // since SetUp().
    std::vector<qsizetype> counts; // size of every emitted result
    async::Subscription subscription;

    void SetUp() override {
        const auto &t = db.operacionesPendientes;
        // The filter on `estado` lets a test tell a changed table from a changed result: a row can
        // leave the result and still be in the table.
        subscription = db.select(t)
                           .where(t.estado.equals("pendiente"))
                           .orderBy({t.id.asc()})
                           .watch()
                           .listen([this](const std::vector<OperacionesPendiente> &rows) {
                               counts.push_back(qsizetype(rows.size()));
                           });
        // The first result comes without any write. Waiting for it here keeps it apart from the
        // results of the writes a test makes next.
        ASSERT_TRUE(waitFor(1));
    }
    // True once at least this many results have arrived, so it cannot show that no extra one
    // follows; for that, call settle() and compare the exact size.
    bool waitFor(size_t emissions) {
        return test::waitUntil([&] { return counts.size() >= emissions; });
    }
    // Lets every notification and refetch already under way arrive.
    void settle() {
        // Reads `syncMeta`, not the watched table, and waits for the answer before letting the
        // event loop run. The second round gives a refetch started during the first one time to
        // deliver its result.
        runSync(db.select(db.syncMeta).get());
        test::processEvents(5);
        runSync(db.select(db.syncMeta).get());
        test::processEvents(5);
    }
    // Leaves `id` and `estado` unset. The tests rely on the new row counting as "pendiente" and on
    // the awaited result being its id.
    auto enqueue(const QString &entidad) {
        return db.into(db.operacionesPendientes)
            .insert(OperacionesPendientesCompanion::insert({.tipoOperacion = "crear_venta",
                                                            .entidadLocalId = entidad,
                                                            .payload = "{}",
                                                            .ocurridaEn = QDateTime::currentDateTimeUtc()}));
    }
    // A write to a table the watched query does not read.
    auto insertVenta(const QString &id) {
        return db.into(db.localVentas)
            .insert(LocalVentasCompanion::insert({.id = id,
                                                  .formaPago = "efectivo",
                                                  .tipoComprobante = "X",
                                                  .subtotal = 1,
                                                  .descuento = 0,
                                                  .total = 1,
                                                  .ocurridaEn = QDateTime::currentDateTimeUtc()}));
    }
};

TEST_F(WatchTest, EmitsOnInsertUpdateAndDeleteOfItsTableOnly) {
    const auto &t = db.operacionesPendientes;
    EXPECT_EQ(counts, std::vector<qsizetype>{0});

    const auto id = runSync(enqueue("v1"));
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(counts.back(), 1);

    // Another table changes: nothing.
    runSync(insertVenta("v1"));
    settle();
    // Checked after settle(), since straight after the write a wrong third result might not have
    // arrived yet.
    EXPECT_EQ(counts.size(), 2u);

    // The row stays in the table but no longer matches the filter, so the result goes from 1 row
    // to 0.
    runSync(db.update(t).where(t.id.equals(id)).write({.intentos = 1, .estado = QString("fallida")}));
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(counts.back(), 0);

    runSync(enqueue("v2"));
    // Waiting between the insert and the delete gives each its own result, 1 and then 0; the test
    // does not depend on what happens to changes made back to back.
    ASSERT_TRUE(waitFor(4));
    runSync(db.deleteFrom(t).where(t.entidadLocalId.equals("v2")).go());
    ASSERT_TRUE(waitFor(5));
    runSync(db.deleteFrom(t).go()); // removes the failed row: the table changed, the result did not
    ASSERT_TRUE(waitFor(6));
    // In order: the start, "v1" added, "v1" turned "fallida", "v2" added, "v2" deleted, and the
    // "fallida" row deleted, which repeats the 0.
    EXPECT_EQ(counts, (std::vector<qsizetype>{0, 1, 0, 1, 0, 0}));
    settle();
    EXPECT_EQ(counts.size(), 6u);
}

TEST_F(WatchTest, NothingForWritesThatDidNotHappen) {
    const auto &t = db.operacionesPendientes;
    // Invalid change set, rolled-back transaction, failed batch, update that matched nothing.
    EXPECT_THROW(runSync(db.into(t).insert(OperacionesPendientesCompanion{.payload = QString("{}")})),
                 db::InvalidDataError);
    // The insert is issued before the throw, so there is a write to undo. The exception must also
    // come out of runSync() with its own type.
    EXPECT_THROW(runSync(db.transaction([](db::Transaction &tx) {
                     const auto &t = OperacionesPendientesTable::definition();
                     tx.into(t).insert(
                         OperacionesPendientesCompanion::insert({.tipoOperacion = "x",
                                                                 .entidadLocalId = "e",
                                                                 .payload = "{}",
                                                                 .ocurridaEn = QDateTime::currentDateTimeUtc()}));
                     throw std::runtime_error("no");
                 })),
                 std::runtime_error);
    // Both rows carry id 5, so the second breaks the key after the first was accepted. The batch
    // must fail as a whole and take the first row with it.
    EXPECT_THROW(
        runSync(db.batch([&](db::Batch &b) {
            b.insert(t, OperacionesPendientesCompanion::insert({.id = 5,
                                                                .tipoOperacion = "x",
                                                                .entidadLocalId = "e",
                                                                .payload = "{}",
                                                                .ocurridaEn = QDateTime::currentDateTimeUtc()}));
            b.insert(t, OperacionesPendientesCompanion::insert({.id = 5,
                                                                .tipoOperacion = "x",
                                                                .entidadLocalId = "e",
                                                                .payload = "{}",
                                                                .ocurridaEn = QDateTime::currentDateTimeUtc()}));
        })),
        db::SqliteError);
    // The table is empty at this point, so no row has id 99 and the statement succeeds without
    // changing anything.
    runSync(db.update(t).where(t.id.equals(99)).write({.intentos = 3}));
    settle();
    EXPECT_EQ(counts, std::vector<qsizetype>{0});
    // Shows that neither the transaction's row nor the batch's first row was kept; silence from
    // the watcher alone would not prove that.
    EXPECT_TRUE(runSync(db.select(t).get()).empty());
}

TEST_F(WatchTest, OneResultPerBatchAndNoneAfterCancelOrClose) {
    const auto &t = db.operacionesPendientes;
    // Three inserts, one commit: the size must go from 0 straight to 3, with no 1 or 2 between.
    runSync(db.batch([&](db::Batch &b) {
        for (int i = 0; i < 3; ++i)
            b.insert(t, OperacionesPendientesCompanion::insert({.tipoOperacion = "x",
                                                                .entidadLocalId = QString::number(i),
                                                                .payload = "{}",
                                                                .ocurridaEn = QDateTime::currentDateTimeUtc()}));
    }));
    ASSERT_TRUE(waitFor(2));
    settle();
    EXPECT_EQ(counts, (std::vector<qsizetype>{0, 3}));

    // A second listener of the same query has its own first result.
    std::vector<qsizetype> other;
    auto second = db.select(t).watch().listen([&](const auto &rows) { other.push_back(qsizetype(rows.size())); });
    // The first result, 3 rows, is awaited before the next write, so that write shows up as a
    // separate second one.
    ASSERT_TRUE(test::waitUntil([&] { return other.size() == 1; }));

    subscription.cancel();
    runSync(enqueue("z"));
    // The second listener serves as the control: once it has seen the write, an unchanged `counts`
    // is due to the cancellation and not to a slow notification.
    ASSERT_TRUE(test::waitUntil([&] { return other.size() == 2; }));
    EXPECT_EQ(counts.size(), 2u);

    db.close();
    // Closing adds no last result to a listener that is still subscribed.
    EXPECT_EQ(other, (std::vector<qsizetype>{3, 4}));
    std::exception_ptr error;
    // The event loop does not run between listen() and the check, so the error has to be delivered
    // inside the listen() call; rethrow_exception needs a non-null pointer.
    auto late = db.select(t).watch().listen([](const auto &) {}, [&](std::exception_ptr e) { error = e; });
    EXPECT_THROW(std::rethrow_exception(error), db::DatabaseClosedError);
}

} // namespace watch_test
