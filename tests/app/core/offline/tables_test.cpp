// The nine tables: integrity validation, defaults, date-times, the row reader, row records and
// change sets.
#include "temp_database.h"
#include "run_sync.h"

#include "core/offline/app_database.h"

#include <QSet>

#include <gtest/gtest.h>

#include <ctime>

using db::IntegrityFailure;
using test::runSync;

namespace tables_test {

// The tests write through the typed tables of AppDatabase and check the outcome in two ways: by
// reading back through the same classes, and by plain SQL on the same file, which shows what was
// really stored. Each test gets its own temporary database. The tests without a write check the
// row reader directly, from values built in memory.
class TablesTest : public ::testing::Test {
protected:
    test::TempDatabaseFile file;
    // It is declared after file because it is opened from it: members are built in this order and
    // destroyed in reverse, so the database goes before its file.
    AppDatabase db{file.connection()};

    static LocalVentasCompanion venta(const QString &id) {
        // numero, clienteId, deviceId and pendienteSync are left absent, so they take NULL or the
        // column's default. Tests change single fields of the result to build their cases.
        return LocalVentasCompanion::insert({.id = id,
                                             .formaPago = "efectivo",
                                             .tipoComprobante = "X",
                                             .subtotal = 1000,
                                             .descuento = 0,
                                             .total = 1000,
                                             .ocurridaEn = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)});
    }
    // Runs the task and returns the failures it was rejected with. A task that succeeds gives an
    // empty list, so a test that expects failures doesn't pass by accident, and an exception of
    // another type goes through to the test.
    std::vector<IntegrityFailure> failuresOf(async::Task<qint64> task) {
        try {
            runSync(std::move(task));
        } catch (const db::InvalidDataError &e) {
            return e.failures();
        }
        return {};
    }
    test::RawSqliteFile raw() { return test::RawSqliteFile(file.path()); }
};

// The field names of a row record and of its change set are the columns' field names.
template <typename T> void expectFieldNames(const T &table) {
    QStringList columns, record, changes;
    for (const auto *c : table.columns()) columns << c->fieldName();
    // fields() is a tuple, so the fold over the comma operator appends the names from left to
    // right and the comparison checks their order too.
    std::apply([&](const auto &...f) { ((record << QLatin1String(f.name)), ...); }, T::RowType::fields());
    EXPECT_EQ(record, columns) << table.entityName().toStdString();
    // A table whose companion type is NoChanges has no change set to compare.
    if constexpr (!std::is_same_v<typename T::CompanionType, db::NoChanges>) {
        std::apply([&](const auto &...f) { ((changes << QLatin1String(f.name)), ...); }, T::CompanionType::fields());
        // A change set may have one field more than the table has columns, and it must be rowid,
        // in last place. For local_cajas that is 12 fields against 11 columns. takeLast removes
        // it, so the rest can be compared directly.
        if (changes.size() > columns.size()) {
            EXPECT_EQ(changes.takeLast(), "rowid");
        }
        EXPECT_EQ(changes, columns) << table.entityName().toStdString();
    }
}

TEST_F(TablesTest, IntegrityValidationBeforeEveryWrite) {
    const auto &v = db.localVentas;
    using Kind = IntegrityFailure::Kind;

    // Every required column but tipoComprobante: one failure, nothing written.
    auto missing = venta("v1");
    // A default-built Value is absent, which isn't the same as null: this takes back the "X" set
    // by venta().
    missing.tipoComprobante = db::Value<QString>();
    const auto f1 = failuresOf(db.into(v).insert(missing));
    EXPECT_EQ(f1, (std::vector<IntegrityFailure>{{"tipoComprobante", Kind::requiredMissing}}));

    // numero absent and clienteId present as null: accepted, both NULL.
    auto nulls = venta("v2");
    // Assigning nullopt makes the field present with a null, while numero stays absent. Both must
    // end as NULL in the file.
    nulls.clienteId = std::nullopt;
    runSync(db.into(v).insert(nulls));
    EXPECT_EQ(raw().rows("SELECT id, numero, cliente_id FROM local_ventas"), QStringList{"v2|NULL|NULL"});

    // On update nothing is required.
    EXPECT_EQ(runSync(db.update(v).where(v.id.equals("v2")).write({.pendienteSync = true})), 1);

    // A null for a column that is not nullable fails, on update as on insert.
    const auto f2 = failuresOf(db.update(v).write({.ocurridaEn = QDateTime()}));
    EXPECT_EQ(f2, (std::vector<IntegrityFailure>{{"ocurridaEn", Kind::nullInNonNullable}}));
    try {
        // The check is called here with plain column values, because the typed companion offers no
        // way to write a null descripcion. The map holds no id either, and with false that isn't
        // reported.
        db.localArticulos.TableInfo::validateIntegrity({{"descripcion", db::SqlValue()}}, false,
                                                       "LocalArticulosCompanion");
        // Reached just when nothing was thrown; without it a missing failure would pass unnoticed.
        FAIL() << "a null descripcion must fail";
    } catch (const db::InvalidDataError &e) {
        EXPECT_EQ(e.failures(), (std::vector<IntegrityFailure>{{"descripcion", Kind::nullInNonNullable}}));
        EXPECT_EQ(e.changeSet(), "LocalArticulosCompanion");
        EXPECT_STREQ(e.what(),
                     "Invalid data in LocalArticulosCompanion: descripcion: null in a column that is not nullable");
    }

    // Failures come in column order; optional and autoincrement columns are not required.
    const auto f3 = failuresOf(db.into(db.operacionesPendientes).insert({.ultimoError = std::nullopt}));
    EXPECT_EQ(f3, (std::vector<IntegrityFailure>{{"tipoOperacion", Kind::requiredMissing},
                                                 {"entidadLocalId", Kind::requiredMissing},
                                                 {"payload", Kind::requiredMissing},
                                                 {"ocurridaEn", Kind::requiredMissing}}));
    // v1 is absent because its insert was rejected, and the 1 comes from the one update that was
    // accepted.
    EXPECT_EQ(raw().rows("SELECT id, pendiente_sync FROM local_ventas"), QStringList{"v2|1"});
    EXPECT_EQ(raw().integer("SELECT count(*) FROM operaciones_pendientes"), 0);
}

TEST_F(TablesTest, SqliteConstraintsStillGuardTheFile) {
    test::RawSqliteFile f(file.path());
    // Without this step the insert below would throw because the table is missing, and the test
    // would pass without proving anything about the constraint.
    runSync(db.select(db.localVentas).get()); // creates the tables
    // This goes around the typed tables, so their validation plays no part. The value 2 for
    // pendiente_sync is the one that the table must refuse, since a flag is stored as 0 or 1.
    EXPECT_THROW(f.exec("INSERT INTO local_ventas (id, forma_pago, tipo_comprobante, subtotal, descuento, total, "
                        "ocurrida_en, pendiente_sync) VALUES ('v', 'e', 'X', 1, 0, 1, 0, 2);"),
                 std::runtime_error);
}

TEST_F(TablesTest, DefaultsReadBack) {
    const auto &op = db.operacionesPendientes;
    const auto ocurrida = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const auto insert = [&](const QString &entidad) {
        // The insert returns the id of the new row, which is used below to delete and find rows.
        return runSync(db.into(op).insert(OperacionesPendientesCompanion::insert({.tipoOperacion = "abrir_caja",
                                                                                  .entidadLocalId = entidad,
                                                                                  .payload = "{\"id\":\"c1\"}",
                                                                                  .ocurridaEn = ocurrida})));
    };
    insert("c1");
    const qint64 before = std::time(nullptr);
    const auto second = insert("c2");
    const qint64 after = std::time(nullptr);
    // The row with the highest id is deleted on purpose. A plain SQLite rowid would be handed out
    // again, so after 1 and 2 the third row would get 2; with autoincrement it gets 3.
    runSync(db.deleteFrom(op).where(op.id.equals(second)).go());
    const auto third = insert("c3");
    EXPECT_GT(third, second); // never reused

    const auto row = *runSync(db.select(op).where(op.id.equals(third)).getSingleOrNull());
    EXPECT_EQ(row.intentos, 0);
    EXPECT_EQ(row.ultimoError, std::nullopt);
    EXPECT_EQ(row.estado, "pendiente");
    EXPECT_EQ(row.ocurridaEn, ocurrida);
    EXPECT_GE(row.creadaEn.toSecsSinceEpoch(), before);
    // The row read is c3, inserted after the second clock reading, so the upper bound allows one
    // more second.
    EXPECT_LE(row.creadaEn.toSecsSinceEpoch(), after + 1);

    // Just id and nombre are given, so the values checked below come from the defaults of the
    // table.
    runSync(db.into(db.localClientes).insert(LocalClientesCompanion::insert({.id = "k1", .nombre = "Ana"})));
    const auto cliente = *runSync(db.select(db.localClientes).getSingleOrNull());
    EXPECT_EQ(cliente.condicionIva, "consumidor_final");
    EXPECT_EQ(cliente.porcentajeDescuento, 0);
    EXPECT_TRUE(cliente.activo);
    EXPECT_EQ(cliente.version, 1);
    EXPECT_FALSE(cliente.pendienteSync);
    EXPECT_EQ(cliente.dniCuit, std::nullopt);
}

TEST_F(TablesTest, DateTimesAreWholeUnixSeconds) {
    const QByteArray oldTz = qgetenv("TZ");
    // A fixed zone makes the local time below independent of the machine that runs the test. tzset
    // makes the C library read the variable again.
    qputenv("TZ", "America/Argentina/Buenos_Aires");
    tzset();
    // The 750 milliseconds are there to be dropped: the column holds whole seconds.
    const QDateTime local(QDate(2024, 3, 5), QTime(10, 15, 30, 750), Qt::LocalTime);
    const QDateTime utc(QDate(2024, 3, 5), QTime(23, 59, 59), Qt::UTC);
    // 08:00 at three hours behind UTC is 11:00 UTC, which makes it the earliest of the three.
    const QDateTime offset(QDate(2024, 3, 5), QTime(8, 0), Qt::OffsetFromUTC, -3 * 3600);

    auto a = venta("local");
    a.ocurridaEn = local;
    auto b = venta("utc");
    b.ocurridaEn = utc;
    auto c = venta("offset");
    c.ocurridaEn = offset;
    runSync(db.batch([&](db::Batch &batch) {
        for (const auto &v : {a, b, c}) batch.insert(db.localVentas, v);
    }));

    // 10:15:30 at UTC-3 is 13:15:30 UTC.
    const qint64 expectedLocal = QDateTime(QDate(2024, 3, 5), QTime(13, 15, 30), Qt::UTC).toSecsSinceEpoch();
    EXPECT_EQ(raw().integer("SELECT ocurrida_en FROM local_ventas WHERE id = 'local'"), expectedLocal);

    const auto &v = db.localVentas;
    const auto readLocal = runSync(db.select(v).where(v.id.equals("local")).getSingleOrNull())->ocurridaEn;
    // The value read back has no milliseconds, so it equals 10:15:30 and not the original
    // 10:15:30.750.
    EXPECT_EQ(readLocal, QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30), Qt::LocalTime));
    EXPECT_EQ(readLocal.toLocalTime().time(), QTime(10, 15, 30));
    EXPECT_EQ(runSync(db.select(v).where(v.id.equals("utc")).getSingleOrNull())->ocurridaEn, utc);
    // QDateTime compares instants and not how they are expressed, so this holds even if the value
    // comes back in another time zone.
    EXPECT_EQ(runSync(db.select(v).where(v.id.equals("offset")).getSingleOrNull())->ocurridaEn, offset);
    // Date-times compare as seconds.
    EXPECT_EQ(runSync(db.select(v).where(v.ocurridaEn.greaterThan(offset)).get()).size(), 2u);

    // qgetenv returns an empty array for a variable that isn't set. It is removed again in that
    // case, because an empty TZ would mean UTC and not the system's zone. Later tests in the same
    // process depend on this.
    if (oldTz.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

TEST_F(TablesTest, RowReaderTakesTheColumnsUnderTheirPrefix) {
    const auto &v = db.localVentas;
    std::vector<std::pair<QString, db::SqlValue>> prefixed, plain;
    const std::vector<std::pair<QString, db::SqlValue>> values = {{"id", QString("v9")},
                                                                  {"numero", qint64(12)},
                                                                  {"cliente_id", db::SqlValue()},
                                                                  {"forma_pago", QString("tarjeta")},
                                                                  {"tipo_comprobante", QString("B")},
                                                                  {"subtotal", qint64(500)},
                                                                  {"descuento", qint64(50)},
                                                                  {"total", qint64(450)},
                                                                  {"device_id", QString("d")},
                                                                  {"ocurrida_en", qint64(1700000000)},
                                                                  {"pendiente_sync", qint64(7)}};
    for (const auto &[name, value] : values) {
        // The same values are built twice, as "v.id" for a query that joins tables and as "id" for
        // one that doesn't.
        prefixed.emplace_back("v." + name, value);
        plain.emplace_back(name, value);
    }
    // A reader that ignored the prefix could take "otra" as the id of the sale, instead of "v9".
    prefixed.emplace_back("id", QString("otra")); // another table's id in the same result

    const auto fromPrefixed = v.map(db::StoredRow(prefixed), "v");
    const auto fromPlain = v.map(db::StoredRow(plain));
    EXPECT_EQ(fromPrefixed.id, "v9");
    // Both ways of naming the columns must give the same record, so the checks that follow use
    // just the plain one.
    EXPECT_EQ(fromPrefixed, fromPlain);
    EXPECT_EQ(fromPlain.numero, 12);
    EXPECT_EQ(fromPlain.clienteId, std::nullopt);
    EXPECT_TRUE(fromPlain.pendienteSync); // any value but 0 is true
    EXPECT_EQ(fromPlain.ocurridaEn, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));

    // Index 3 is forma_pago in the list above. A NULL in cliente_id was read as nullopt, but this
    // column isn't nullable, so the reader has to throw instead of making up a value.
    plain[3].second = db::SqlValue(); // forma_pago NULL
    EXPECT_THROW(v.map(db::StoredRow(plain)), db::UnexpectedNullError);
}

TEST_F(TablesTest, RowRecordsEqualityHashTextAndJson) {
    runSync(db.batch([&](db::Batch &b) {
        b.insert(db.localVentas, venta("v1"));
        b.insert(db.localVentas, venta("v2"));
    }));
    // The rows are read twice, so the comparisons are between separate objects with equal
    // contents. The order by id makes index 0 the sale v1 both times.
    const auto first = runSync(db.select(db.localVentas).orderBy({db.localVentas.id.asc()}).get());
    const auto second = runSync(db.select(db.localVentas).orderBy({db.localVentas.id.asc()}).get());
    EXPECT_EQ(first, second);
    EXPECT_EQ(qHash(first[0]), qHash(second[0]));
    EXPECT_NE(first[0], first[1]);
    auto flagged = first[0];
    // A single different field is enough to make two records unequal.
    flagged.pendienteSync = true;
    EXPECT_NE(flagged, first[0]);
    // Three records go in and two remain, since first[0] and second[0] are equal and have the same
    // hash.
    EXPECT_EQ(QSet<LocalVenta>({first[0], second[0], first[1]}).size(), 2);

    // The text form uses the field names, writes null for an empty optional and shows the date in
    // UTC: 1700000000 seconds is 2023-11-14T22:13:20Z.
    EXPECT_EQ(first[0].toString(),
              "LocalVenta(id: v1, numero: null, clienteId: null, formaPago: efectivo, tipoComprobante: X, "
              "subtotal: 1000, descuento: 0, total: 1000, deviceId: null, ocurridaEn: 2023-11-14T22:13:20.000Z, "
              "pendienteSync: false)");
    // JSON gives the date in milliseconds, 1700000000000, while the column holds 1700000000
    // seconds. The keys are the field names, such as clienteId, and not the column names.
    EXPECT_EQ(first[0].toJson().dump(),
              R"({"id":"v1","numero":null,"clienteId":null,"formaPago":"efectivo","tipoComprobante":"X",)"
              R"("subtotal":1000,"descuento":0,"total":1000,"deviceId":null,"ocurridaEn":1700000000000,)"
              R"("pendienteSync":false})");
}

TEST_F(TablesTest, ChangeSets) {
    // nombreDispositivo is given as null and cerradaEn isn't given at all. The checks below keep
    // the two apart: the first is written as NULL, the second isn't written.
    const auto insert = LocalCajasCompanion::insert({.id = "c1",
                                                     .montoInicial = 5000,
                                                     .estado = "abierta",
                                                     .deviceId = "dev",
                                                     .nombreDispositivo = std::nullopt,
                                                     .ocurridaEn = QDateTime::fromSecsSinceEpoch(60, Qt::UTC),
                                                     .pendienteSync = true});
    // Just the seven present fields become columns, under their SQL names. The values are already
    // in stored form: the date is 60 seconds and true is the integer 1.
    const db::ColumnValues expected = {
        {"id", QString("c1")},         {"monto_inicial", qint64(5000)},        {"estado", QString("abierta")},
        {"device_id", QString("dev")}, {"nombre_dispositivo", db::SqlValue()}, {"ocurrida_en", qint64(60)},
        {"pendiente_sync", qint64(1)}};
    EXPECT_EQ(insert.toColumns(), expected);
    EXPECT_FALSE(insert.cerradaEn.present());
    EXPECT_EQ(insert.toString(),
              "LocalCajasCompanion(id: present(c1), montoInicial: present(5000), montoFinalDeclarado: absent, "
              "montoFinalCalculado: absent, diferencia: absent, estado: present(abierta), deviceId: present(dev), "
              "nombreDispositivo: present(null), ocurridaEn: present(1970-01-01T00:01:00.000Z), cerradaEn: absent, "
              "pendienteSync: present(true), rowid: absent)");
    EXPECT_TRUE(LocalCajaMovimientosCompanion{}.toColumns().empty());
    // rowid isn't among the table's described columns, yet a change set can carry it.
    EXPECT_EQ(SyncMetaCompanion{.rowid = 4}.toColumns(), (db::ColumnValues{{"rowid", qint64(4)}}));

    // An update with one present field leaves the other columns alone.
    runSync(db.into(db.localCajas).insert(insert));
    // There is no where, so this would reach every row of the table; here there is one.
    runSync(db.update(db.localCajas).write({.pendienteSync = false}));
    // Read in column order, the row still has its amount, state and device. The three NULLs after
    // 5000 and the one after 60 were never given, and just the last value went from 1 to 0.
    EXPECT_EQ(raw().rows("SELECT * FROM local_cajas"),
              QStringList{"c1|5000|NULL|NULL|NULL|abierta|dev|NULL|60|NULL|0"});
}

TEST_F(TablesTest, TableDescriptions) {
    // The number of columns expected in each table. Adding or removing a column means changing its
    // count here.
    const std::vector<std::pair<const db::TableInfo *, size_t>> sizes = {
        {&db.localArticulos, 16},      {&db.localClientes, 13},        {&db.localCajas, 11},
        {&db.localCajaMovimientos, 7}, {&db.localVentas, 11},          {&db.localVentaItems, 6},
        {&db.syncQueueItems, 6},       {&db.operacionesPendientes, 9}, {&db.syncMeta, 2}};
    for (const auto &[table, count] : sizes) EXPECT_EQ(table->columnInfos().size(), count);
    // The comparison is by pointer: the primary key must refer to the table's own clave member and
    // not to a copy of it.
    EXPECT_EQ(db.syncMeta.primaryKey(), std::vector<const db::ColumnInfo *>{&db.syncMeta.clave});
    EXPECT_TRUE(db.operacionesPendientes.id.isAutoIncrement());
    // SQLite assigns this id, so an insert may leave it out.
    EXPECT_FALSE(db.operacionesPendientes.id.isRequiredOnInsert());

    expectFieldNames(db.localArticulos);
    expectFieldNames(db.localClientes);
    expectFieldNames(db.localCajas);
    expectFieldNames(db.localCajaMovimientos);
    expectFieldNames(db.localVentas);
    expectFieldNames(db.localVentaItems);
    expectFieldNames(db.syncQueueItems);
    expectFieldNames(db.operacionesPendientes);
    expectFieldNames(db.syncMeta);

    // "excluded" is the name SQLite gives, in an upsert, to the row that couldn't be inserted. An
    // alias with that name lets its columns be used in such a statement.
    const auto excluded = db.localArticulos.createAlias("excluded");
    EXPECT_EQ(excluded.aliasedName(), "excluded");
    EXPECT_EQ(excluded.entityName(), "local_articulos");
    // Columns are qualified with the alias, while entityName above keeps the real table name.
    EXPECT_EQ(excluded.descripcion.qualifiedSql(), R"("excluded"."descripcion")");
    EXPECT_EQ(db.localArticulos.descripcion.qualifiedSql(), R"("local_articulos"."descripcion")");
    EXPECT_FALSE(excluded == db.localArticulos);
    // Two aliases made separately are equal, and their hashes agree, so equality rests on what
    // they describe and not on the object's address.
    EXPECT_TRUE(excluded == db.localArticulos.createAlias("excluded"));
    EXPECT_EQ(qHash(excluded), qHash(db.localArticulos.createAlias("excluded")));
    EXPECT_TRUE(db.localArticulos == LocalArticulosTable());
    // The two share the name local_clientes but describe different tables, so the alias alone
    // isn't enough to make them equal. The casts allow tables of different types to be compared
    // through their base.
    EXPECT_FALSE(static_cast<const db::TableInfo &>(db.localArticulos.createAlias("local_clientes")) ==
                 static_cast<const db::TableInfo &>(db.localClientes));

    // Reading through an alias.
    runSync(db.into(db.localArticulos)
                .insert(LocalArticulosCompanion::insert(
                    {.id = "a1", .descripcion = "Uno", .precioCosto = 1, .precioVenta = 2})));
    const auto a = db.localArticulos.createAlias("a");
    // The condition uses the id of the alias. The column of db.localArticulos would be written as
    // "local_articulos"."id", a name that a query reading from "a" doesn't know.
    EXPECT_EQ(runSync(db.select(a).where(a.id.equals("a1")).get()).size(), 1u);
}

} // namespace tables_test
