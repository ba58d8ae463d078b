// Statements of the typed layer on a real file: select, insert modes, update, delete, batches,
// transactions, ordering and close.
#include "temp_database.h"
#include "run_sync.h"

#include "core/offline/app_database.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;
using test::runSync;

namespace database_test {

// Each test gets a fresh file and a database on it. The order of the two members matters: the file
// is built first, because db takes its connection from it, and destroyed last, after db has let go
// of it.
class DatabaseTest : public ::testing::Test {
protected:
    test::TempDatabaseFile file;
    AppDatabase db{file.connection()};

    // Fills just the columns an insert requires; the rest stay absent and take the table's
    // defaults. The cost is half the price in whole numbers, so 300 gives 150 and an odd price
    // loses its half.
    static LocalArticulosCompanion articulo(const QString &id, const QString &descripcion, qint64 precio = 100) {
        return LocalArticulosCompanion::insert(
            {.id = id, .descripcion = descripcion, .precioCosto = precio / 2, .precioVenta = precio});
    }
    // Sorted by id, so the comparisons do not depend on the order in which SQLite happens to
    // return the rows.
    QStringList ids() {
        QStringList out;
        for (const auto &a : runSync(db.select(db.localArticulos).orderBy({db.localArticulos.id.asc()}).get()))
            out << a.id;
        return out;
    }
};

TEST_F(DatabaseTest, SelectFiltersAndOrdersWithBoundValues) {
    const auto &t = db.localArticulos;
    runSync(db.batch([&](db::Batch &b) {
        b.insert(t, articulo("a1", "Agua mineral", 300));
        b.insert(t, articulo("a2", "Barra de cereal", 150));
        b.insert(t, articulo("a3", "AGUA saborizada", 200));
        b.insert(t, articulo("a4", "Con 'comillas' y \"dobles\"; DROP TABLE local_articulos; --", 50));
    }));

    // LIKE ignores case for ASCII letters, so the pattern finds both "Agua mineral" at 300 and
    // "AGUA saborizada" at 200. The descending price then puts a1 before a3.
    auto rows = runSync(db.select(t).where(t.descripcion.like("%agua%")).orderBy({t.precioVenta.desc()}).get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "a1");
    EXPECT_EQ(rows[1].id, "a3");

    // Text that looks like SQL is only ever a value.
    const QString tricky = "Con 'comillas' y \"dobles\"; DROP TABLE local_articulos; --";
    // The text carries single quotes, double quotes and a comment mark. Pasted into the statement
    // it would break it; bound as a value it matches itself exactly.
    auto found = runSync(db.select(t).where(t.descripcion.equals(tricky)).getSingleOrNull());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->descripcion, tricky);
    EXPECT_EQ(runSync(db.select(t).where(t.descripcion.like("%'comillas'%")).get()).size(), 1u);

    const std::vector<QString> wanted{"a2", "a4", "zz"};
    // The condition can also be given as a function of the table. Of the wanted ids, zz does not
    // exist and a2 costs 150, above 100, which leaves a4 at 50.
    auto some = runSync(
        db.select(t)
            .where([&](const LocalArticulosTable &x) { return x.id.isIn(wanted) && !x.precioVenta.greaterThan(100); })
            .orderBy({t.id.asc()})
            .get());
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0].id, "a4");
    // Two where calls narrow each other. No row has a barcode, so the price decides: 150 and 50
    // pass, 300 and 200 do not.
    EXPECT_EQ(runSync(db.select(t).where(t.codigoBarras.isNull()).where(t.precioVenta.lessOrEqual(150)).get()).size(),
              2u);
}

TEST_F(DatabaseTest, SingleOrNoneFailsOnSeveralRows) {
    const auto &t = db.localArticulos;
    // No row is an ordinary result here, an empty optional; only more than one row is an error.
    EXPECT_FALSE(runSync(db.select(t).getSingleOrNull()).has_value());
    runSync(db.into(t).insert(articulo("a1", "Uno")));
    runSync(db.into(t).insert(articulo("a2", "Dos")));
    EXPECT_EQ(runSync(db.select(t).where(t.id.equals("a2")).getSingleOrNull())->descripcion, "Dos");
    EXPECT_THROW(runSync(db.select(t).getSingleOrNull()), db::TooManyRowsError);
}

TEST_F(DatabaseTest, FirstOrNoneTakesTheFirstRowInTheGivenOrder) {
    const auto &t = db.localArticulos;
    EXPECT_FALSE(runSync(db.select(t).orderBy({t.precioVenta.desc()}).getFirstOrNull()).has_value());
    runSync(db.into(t).insert(articulo("a1", "Uno", 100)));
    runSync(db.into(t).insert(articulo("a2", "Dos", 300)));
    runSync(db.into(t).insert(articulo("a3", "Tres", 200)));
    // Three rows match and, unlike getSingleOrNull, this is no error: the order picks the one at
    // 300.
    EXPECT_EQ(runSync(db.select(t).orderBy({t.precioVenta.desc()}).getFirstOrNull())->id, "a2");
    // The condition leaves a1 and a3, and the descending id puts a3 first. Ordering by price would
    // have given a3 as well, but the condition has already taken out a2, the dearest.
    EXPECT_EQ(runSync(db.select(t).where(t.precioVenta.lessThan(300)).orderBy({t.id.desc()}).getFirstOrNull())->id,
              "a3");
}

// Conditions and orderings are built from columns only: no raw SQL text reaches a statement.
static_assert(!std::is_constructible_v<db::Expression, QString>);
// Checked when the file compiles: adding a constructor that takes raw text stops the build here,
// before any test runs.
static_assert(!std::is_constructible_v<db::Expression, QString, std::vector<db::SqlValue>>);
static_assert(!std::is_constructible_v<db::OrderingTerm, QString>);

TEST_F(DatabaseTest, InsertModesOnAnExistingKey) {
    const auto &t = db.localArticulos;
    auto withStock = articulo("a1", "Original");
    // Stock and the pending flag get values other than their defaults. The articles inserted
    // afterwards leave both absent, so these two columns tell the insert modes apart.
    withStock.stockActual = 9;
    withStock.pendienteSync = true;
    runSync(db.into(t).insert(withStock));

    // A plain insert of the same key fails and changes nothing.
    try {
        runSync(db.into(t).insert(articulo("a1", "Otra")));
        FAIL() << "a duplicate key must fail";
    } catch (const db::SqliteError &e) {
        // SQLite reports a repeated primary key with the extended code 1555, which is 6 * 256 +
        // 19; the primary code is its low byte, 19.
        EXPECT_EQ(e.primaryCode(), 19); // SQLITE_CONSTRAINT
    }

    // Insert-or-update writes the given columns only.
    runSync(db.into(t).insertOrUpdate(articulo("a1", "Actualizado", 500)));
    // The optional is dereferenced without a check, which relies on the insert above having left
    // exactly one row.
    auto row = *runSync(db.select(t).getSingleOrNull());
    EXPECT_EQ(row.descripcion, "Actualizado");
    EXPECT_EQ(row.precioVenta, 500);
    EXPECT_EQ(row.stockActual, 9);
    EXPECT_TRUE(row.pendienteSync);

    // Insert-or-replace replaces the whole row: absent columns take their defaults.
    runSync(db.into(t).insertOrReplace(articulo("a1", "Reemplazado")));
    row = *runSync(db.select(t).getSingleOrNull());
    EXPECT_EQ(row.descripcion, "Reemplazado");
    // Replace removes the old row and inserts a new one, so the 9 is gone. Code that must keep
    // local stock or the pending flag has to use insertOrUpdate.
    EXPECT_EQ(row.stockActual, std::nullopt);
    EXPECT_FALSE(row.pendienteSync);

    // Insert-or-update of a new key inserts.
    runSync(db.into(t).insertOrUpdate(articulo("a2", "Nuevo")));
    EXPECT_EQ(ids(), (QStringList{"a1", "a2"}));
}

TEST_F(DatabaseTest, UpdateWritesOnlyThePresentFieldsOfTheMatchingRows) {
    const auto &t = db.localVentas;
    const auto when = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // Both rows get the same values and differ only in id, so any difference found later comes
    // from the update.
    for (const QString id : {"v1", "v2"}) {
        runSync(db.into(t).insert(LocalVentasCompanion::insert({.id = id,
                                                                .numero = 7,
                                                                .formaPago = "efectivo",
                                                                .tipoComprobante = "X",
                                                                .subtotal = 1000,
                                                                .descuento = 100,
                                                                .total = 900,
                                                                .deviceId = "dev",
                                                                .ocurridaEn = when,
                                                                .pendienteSync = true})));
    }
    // The whole row is kept, so the comparison below also catches a write to a column that nobody
    // asked to change.
    const auto before = runSync(db.select(t).where(t.id.equals("v1")).getSingleOrNull());

    // The result is the number of rows written. A field left out of the change set stays out of
    // the statement; it is not set to null or to its default.
    EXPECT_EQ(runSync(db.update(t).where(t.id.equals("v1")).write({.pendienteSync = false})), 1);
    auto after = runSync(db.select(t).where(t.id.equals("v1")).getSingleOrNull());
    auto expected = *before;
    expected.pendienteSync = false;
    EXPECT_EQ(*after, expected);
    EXPECT_TRUE(runSync(db.select(t).where(t.id.equals("v2")).getSingleOrNull())->pendienteSync);

    EXPECT_EQ(runSync(db.update(t).where(t.id.equals("nadie")).write({.pendienteSync = false})), 0);
    EXPECT_EQ(runSync(db.update(t).write({.descuento = 0})), 2); // no condition: every row
    // With no field present there is nothing to write, so the result is 0 although both rows would
    // match.
    EXPECT_EQ(runSync(db.update(t).write({})), 0);               // nothing to set
}

TEST_F(DatabaseTest, DeleteByConditionAndAll) {
    const auto &t = db.localArticulos;
    runSync(db.batch([&](db::Batch &b) {
        for (const QString id : {"a1", "a2", "a3"}) b.insert(t, articulo(id, "x"));
    }));
    // The result counts the rows removed: one here, then the remaining two when the delete has no
    // condition.
    EXPECT_EQ(runSync(db.deleteFrom(t).where(t.id.equals("a2")).go()), 1);
    EXPECT_EQ(ids(), (QStringList{"a1", "a3"}));
    EXPECT_EQ(runSync(db.deleteFrom(t).go()), 2);
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(DatabaseTest, BatchThatFailsHalfWayWritesNothing) {
    const auto &t = db.localArticulos;
    // Already in the table before the batch, so the batch must leave it in place while undoing its
    // own rows.
    runSync(db.into(t).insert(articulo("a0", "Existente")));
    // The second insert breaks the key: the first one is undone too.
    EXPECT_THROW(runSync(db.batch([&](db::Batch &b) {
                     b.insert(t, articulo("a1", "Uno"));
                     // By now a1 has been inserted; this repeated key fails and takes a1 back with
                     // it, and a2 is never stored.
                     b.insert(t, articulo("a0", "Repetido"));
                     b.insert(t, articulo("a2", "Dos"));
                 })),
                 db::SqliteError);
    EXPECT_EQ(ids(), QStringList{"a0"});

    // A change set that fails the validation stops the batch before anything is sent.
    EXPECT_THROW(runSync(db.batch([&](db::Batch &b) {
                     b.insert(t, articulo("a1", "Uno"));
                     // Built directly and not through insert(), so the description and both prices
                     // are absent. The error is therefore InvalidDataError and not one from
                     // SQLite, and the valid a1 queued before it is not written either.
                     b.insert(t, LocalArticulosCompanion{.id = QString("a2")});
                 })),
                 db::InvalidDataError);
    EXPECT_EQ(ids(), QStringList{"a0"});
}

TEST_F(DatabaseTest, TransactionReadsAndWritesAtomicallyOnTheWorker) {
    const auto &t = db.localArticulos;
    runSync(db.batch([&](db::Batch &b) {
        b.insert(t, articulo("a1", "Uno"));
        b.insert(t, articulo("a2", "Dos"));
    }));
    // Marks a2 as having local changes, so the merge below must not overwrite it.
    runSync(db.update(t).where(t.id.equals("a2")).write({.pendienteSync = true}));

    // Read the pending ids and write the others in the same transaction. A statement issued
    // meanwhile waits for the whole transaction.
    auto merge = db.transaction([](db::Transaction &tx) {
        // The body runs on the worker thread and so uses the shared definition and the transaction
        // it is given, never the database object.
        const auto &t = LocalArticulosTable::definition();
        QStringList pending;
        for (const auto &a : tx.select(t).where(t.pendienteSync.equals(true)).get()) pending << a.id;
        // Leaves time for the insert of a3, issued right after, to arrive while the transaction is
        // still open. If it could run in between, the count below would be 3 and not 2.
        std::this_thread::sleep_for(30ms);
        const auto count = tx.select(t).get().size();
        for (const QString id : {"a1", "a2"})
            if (!pending.contains(id)) tx.into(t).insertOrReplace(articulo(id, "Del servicio"));
        return std::pair{pending, count};
    });
    // Issuing a statement queues it at once; the task only carries the answer. That is why a3 is
    // already waiting before the merge is awaited.
    auto intruder = db.into(t).insert(articulo("a3", "Intruso"));
    const auto [pending, count] = runSync(std::move(merge));
    runSync(std::move(intruder));
    EXPECT_EQ(pending, QStringList{"a2"});
    EXPECT_EQ(count, 2u); // the intruder did not slip in
    // The merge replaced a1, skipped the pending a2, and a3 went in after the commit: three rows
    // in all.
    auto rows = runSync(db.select(t).orderBy({t.id.asc()}).get());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].descripcion, "Del servicio");
    EXPECT_EQ(rows[1].descripcion, "Dos");
}

TEST_F(DatabaseTest, TransactionThatThrowsRollsBack) {
    const auto &t = db.operacionesPendientes;
    runSync(db.into(t).insert(OperacionesPendientesCompanion::insert({.tipoOperacion = "crear_venta",
                                                                      .entidadLocalId = "v1",
                                                                      .payload = "{}",
                                                                      .ocurridaEn = QDateTime::currentDateTimeUtc()})));
    EXPECT_THROW(runSync(db.transaction([](db::Transaction &tx) {
                     const auto &t = OperacionesPendientesTable::definition();
                     // This delete does succeed inside the transaction, so the row found
                     // afterwards shows that it was undone and not that it never ran.
                     tx.deleteFrom(t).where(t.entidadLocalId.equals("v1")).go();
                     // An error that has nothing to do with SQLite also rolls back, and it reaches
                     // the caller with its own type.
                     throw std::runtime_error("falla en el medio");
                 })),
                 std::runtime_error);
    EXPECT_EQ(runSync(db.select(t).get()).size(), 1u);

    // The failed transaction left the connection usable.
    const auto removed = runSync(db.transaction([](db::Transaction &tx) {
        const auto &t = OperacionesPendientesTable::definition();
        return tx.deleteFrom(t).where(t.entidadLocalId.equals("v1")).go();
    }));
    EXPECT_EQ(removed, 1);
}

// Four statements are issued without waiting for any of them. The read must see the update made
// before it and not the delete queued after it.
TEST_F(DatabaseTest, StatementsRunInTheOrderTheyWereIssued) {
    const auto &t = db.localArticulos;
    auto insert = db.into(t).insert(articulo("a1", "Uno"));
    auto update = db.update(t).where(t.id.equals("a1")).write({.descripcion = QString("Cambiado")});
    auto read = db.select(t).getSingleOrNull();
    auto remove = db.deleteFrom(t).go();
    // Awaited first although it was issued third: the order of waiting has no effect on the order
    // of running.
    EXPECT_EQ(runSync(std::move(read))->descripcion, "Cambiado");
    EXPECT_EQ(runSync(std::move(insert)), 1);
    EXPECT_EQ(runSync(std::move(update)), 1);
    EXPECT_EQ(runSync(std::move(remove)), 1);
}

TEST_F(DatabaseTest, CloseFinishesIssuedStatementsAndRefusesLaterOnes) {
    const auto &t = db.localArticulos;
    auto issued = db.into(t).insert(articulo("a1", "Antes del cierre"));
    // Called while the insert may still be in the queue. Statements accepted before the close are
    // finished and answered; those issued later fail through their own task.
    db.close();
    EXPECT_EQ(runSync(std::move(issued)), 1);
    EXPECT_THROW(runSync(db.select(t).get()), db::DatabaseClosedError);
    EXPECT_THROW(runSync(db.transaction([](db::Transaction &) {})), db::DatabaseClosedError);
    db.close(); // idempotent

    // Read from the file itself, which shows that the insert was stored and not just answered.
    test::RawSqliteFile f(file.path());
    EXPECT_EQ(f.rows("SELECT id, descripcion FROM local_articulos"), QStringList{"a1|Antes del cierre"});
}

TEST_F(DatabaseTest, StatementIssuedOnTheWorkerIsRefused) {
    // Inside a transaction the database itself must not be used (its statements would wait for
    // the transaction that waits for them): such a statement fails at once.
    auto misuse = runSync(db.transaction([&database = db](db::Transaction &) {
        // The refused task is carried out of the transaction in a shared pointer and awaited
        // outside, where its error can be seen. Waiting for it in here would block the worker that
        // has to answer it.
        return std::make_shared<async::Task<std::vector<LocalArticulo>>>(
            database.select(database.localArticulos).get());
    }));
    EXPECT_THROW(runSync(std::move(*misuse)), std::logic_error);
}

TEST_F(DatabaseTest, ReplyArrivesAfterTheDatabaseIsGone) {
    // A database of its own on the same file, since the fixture's db cannot be destroyed in the
    // middle of a test.
    auto database = std::make_unique<AppDatabase>(file.connection());
    auto pending = database->select(database->localArticulos).get();
    // Destroyed with the select still unanswered. The pending task must not depend on the object
    // that issued it, and it still gives its result, here no rows.
    database.reset();
    EXPECT_TRUE(runSync(std::move(pending)).empty());
}

} // namespace database_test
