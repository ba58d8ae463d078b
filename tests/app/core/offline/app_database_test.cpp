// The database file: opening, schema version 2 and the migration from version 1.
#include "temp_database.h"
#include "run_sync.h"

#include "core/offline/app_database.h"
#include "core/offline/database_location.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using test::RawSqliteFile;
using test::TempDatabaseFile;

namespace {

// The tables that a version 1 file lacks. Their order here is free, as the migration test only
// walks through them to check that each one starts empty.
const QStringList kVersion2Tables = {"local_caja_movimientos", "local_cajas",  "local_clientes",
                                     "local_venta_items",      "local_ventas", "operaciones_pendientes"};
// Compared whole with what tables() returns, so the order counts: it is alphabetical, unlike the
// creation order checked in the last test. A new table must be added here at its alphabetical
// place.
const QStringList kAllTables = {
    "local_articulos", "local_caja_movimientos", "local_cajas", "local_clientes",  "local_venta_items",
    "local_ventas",    "operaciones_pendientes", "sync_meta",   "sync_queue_items"};

// A file as schema version 1 left it, with rows in its three tables.
void writeVersion1File(const QString &path) {
    // The old file is built from today's definitions, which holds only while these three tables
    // stay as version 1 had them. If a column is added to one of them, this helper would write the
    // new form too, and the migration tests would no longer start from a real version 1 file; the
    // old statement would then have to be spelled out here.
    RawSqliteFile f(path);
    f.exec(LocalArticulosTable::definition().createTableStatement());
    f.exec(SyncQueueItemsTable::definition().createTableStatement());
    f.exec(SyncMetaTable::definition().createTableStatement());
    // Only the columns that are NOT NULL without a default are given, plus stock_actual, whose 7
    // is later read back through the typed layer.
    f.exec("INSERT INTO local_articulos (id, descripcion, precio_costo, precio_venta, stock_actual) "
           "VALUES ('a1', 'Agua 500', 100, 250, 7);");
    // The id is left to AUTOINCREMENT, while creado_en is fixed, so the row does not depend on the
    // clock.
    f.exec("INSERT INTO sync_queue_items (tabla, entidad_id, payload, creado_en) "
           "VALUES ('articulos', 'a1', '{\"id\":\"a1\"}', 1700000000);");
    f.exec("INSERT INTO sync_meta (clave, valor) VALUES ('last_pull_at', '2024-01-01T00:00:00Z');");
    // SQLite starts a new file at user_version 0. Without this line the three tables would be
    // there, but the file would not count as version 1.
    f.exec("PRAGMA user_version = 1;");
}

// Joins the rows of the three old tables into one list, so a single comparison before and after
// the migration covers them all. There is no ORDER BY: each table holds one row, so the result has
// one possible order.
QStringList version1Rows(RawSqliteFile &f) {
    return f.rows("SELECT * FROM local_articulos") + f.rows("SELECT * FROM sync_queue_items") +
           f.rows("SELECT * FROM sync_meta");
}

} // namespace

TEST(AppDatabase, NewFileGetsTheNineTablesAndVersion2) {
    TempDatabaseFile file;
    {
        // The inner scope destroys the database before the file is inspected through a separate
        // raw connection. The other tests here follow the same pattern.
        AppDatabase db(file.connection());
        // Issued at once, before anything was opened: it waits for the migration.
        auto rows = test::runSync(db.select(db.localVentas).get());
        EXPECT_TRUE(rows.empty());
    }
    RawSqliteFile f(file.path());
    EXPECT_EQ(f.tables(), kAllTables);
    EXPECT_EQ(f.userVersion(), 2);
    for (const auto &t : kAllTables) EXPECT_EQ(f.integer("SELECT count(*) FROM " + t), 0) << t.toStdString();
    // The folder made for the file is private to the user.
    struct stat info {};
    // stat needs the folder, not the file, hence absolutePath(). The mask drops the file type
    // bits: a directory's 040700 becomes 0700, that is, read, write and search for the owner and
    // nothing for group or others.
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(file.path()).absolutePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// SQLite keeps the text of each CREATE TABLE in sqlite_master, so this compares text and not just
// structure: quoting, spacing, column order and defaults all count. A changed definition fails
// here even if it means the same to SQLite, a reminder that files already in use keep the old
// text.
TEST(AppDatabase, CreatesEachTableWithItsExactDefinition) {
    TempDatabaseFile file;
    {
        AppDatabase db(file.connection());
        // The connection is lazy. The select is there to force the open, and with it the creation
        // of the tables; its rows do not matter.
        test::runSync(db.select(db.syncMeta).get());
    }
    RawSqliteFile f(file.path());
    // Neighbouring raw literals are joined by the compiler, so each table is one string and only
    // the comma after its last piece ends it. Leaving out such a comma would silently merge two
    // tables into one entry.
    const QStringList expected = {
        R"(CREATE TABLE "local_articulos" ("id" TEXT NOT NULL, "codigo_barras" TEXT NULL, "codigo_interno" TEXT NULL, )"
        R"("descripcion" TEXT NOT NULL, "marca" TEXT NULL, "rubro" TEXT NULL, "imagen_url" TEXT NULL, )"
        R"("precio_costo" INTEGER NOT NULL, "precio_venta" INTEGER NOT NULL, "precio_promocional" INTEGER NULL, )"
        R"("promocion_desde" INTEGER NULL, "promocion_hasta" INTEGER NULL, )"
        R"("activo" INTEGER NOT NULL DEFAULT 1 CHECK ("activo" IN (0, 1)), "stock_actual" INTEGER NULL, )"
        R"("version" INTEGER NOT NULL DEFAULT 1, )"
        R"("pendiente_sync" INTEGER NOT NULL DEFAULT 0 CHECK ("pendiente_sync" IN (0, 1)), PRIMARY KEY ("id")))",
        R"(CREATE TABLE "local_clientes" ("id" TEXT NOT NULL, "nombre" TEXT NOT NULL, "dni_cuit" TEXT NULL, )"
        R"("condicion_iva" TEXT NOT NULL DEFAULT 'consumidor_final', "direccion" TEXT NULL, "telefono" TEXT NULL, )"
        R"("email" TEXT NULL, "zona" TEXT NULL, "porcentaje_descuento" INTEGER NOT NULL DEFAULT 0, )"
        R"("activo" INTEGER NOT NULL DEFAULT 1 CHECK ("activo" IN (0, 1)), "limite_cuenta_corriente" INTEGER NULL, )"
        R"("version" INTEGER NOT NULL DEFAULT 1, )"
        R"("pendiente_sync" INTEGER NOT NULL DEFAULT 0 CHECK ("pendiente_sync" IN (0, 1)), PRIMARY KEY ("id")))",
        R"(CREATE TABLE "local_cajas" ("id" TEXT NOT NULL, "monto_inicial" INTEGER NOT NULL, )"
        R"("monto_final_declarado" INTEGER NULL, "monto_final_calculado" INTEGER NULL, "diferencia" INTEGER NULL, )"
        R"("estado" TEXT NOT NULL, "device_id" TEXT NOT NULL, "nombre_dispositivo" TEXT NULL, )"
        R"("ocurrida_en" INTEGER NOT NULL, "cerrada_en" INTEGER NULL, )"
        R"("pendiente_sync" INTEGER NOT NULL DEFAULT 0 CHECK ("pendiente_sync" IN (0, 1)), PRIMARY KEY ("id")))",
        R"(CREATE TABLE "local_caja_movimientos" ("id" TEXT NOT NULL, "caja_id" TEXT NOT NULL, "tipo" TEXT NOT NULL, )"
        R"("monto" INTEGER NOT NULL, "nota" TEXT NOT NULL, "ocurrida_en" INTEGER NOT NULL, )"
        R"("pendiente_sync" INTEGER NOT NULL DEFAULT 0 CHECK ("pendiente_sync" IN (0, 1)), PRIMARY KEY ("id")))",
        R"(CREATE TABLE "local_ventas" ("id" TEXT NOT NULL, "numero" INTEGER NULL, "cliente_id" TEXT NULL, )"
        R"("forma_pago" TEXT NOT NULL, "tipo_comprobante" TEXT NOT NULL, "subtotal" INTEGER NOT NULL, )"
        R"("descuento" INTEGER NOT NULL, "total" INTEGER NOT NULL, "device_id" TEXT NULL, )"
        R"("ocurrida_en" INTEGER NOT NULL, )"
        R"("pendiente_sync" INTEGER NOT NULL DEFAULT 0 CHECK ("pendiente_sync" IN (0, 1)), PRIMARY KEY ("id")))",
        R"(CREATE TABLE "local_venta_items" ("id" TEXT NOT NULL, "venta_id" TEXT NOT NULL, )"
        R"("articulo_id" TEXT NOT NULL, "cantidad" INTEGER NOT NULL, "precio_unitario" INTEGER NOT NULL, )"
        R"("subtotal" INTEGER NOT NULL, PRIMARY KEY ("id")))",
        R"(CREATE TABLE "sync_queue_items" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "tabla" TEXT NOT NULL, )"
        R"("entidad_id" TEXT NOT NULL, "payload" TEXT NOT NULL, )"
        R"("creado_en" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
        R"("intentos" INTEGER NOT NULL DEFAULT 0))",
        R"(CREATE TABLE "operaciones_pendientes" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
        R"("tipo_operacion" TEXT NOT NULL, "entidad_local_id" TEXT NOT NULL, "payload" TEXT NOT NULL, )"
        R"("ocurrida_en" INTEGER NOT NULL, )"
        R"("creada_en" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
        R"("intentos" INTEGER NOT NULL DEFAULT 0, "ultimo_error" TEXT NULL, )"
        R"("estado" TEXT NOT NULL DEFAULT 'pendiente'))",
        R"(CREATE TABLE "sync_meta" ("clave" TEXT NOT NULL, "valor" TEXT NOT NULL, PRIMARY KEY ("clave")))",
    };
    // In creation order.
    EXPECT_EQ(f.rows("SELECT sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"),
              expected);
    // A TEXT primary key makes SQLite add an index of its own, named sqlite_autoindex_ and so on;
    // those are left out of the count. What remains would be indexes, views or triggers made by
    // the schema, and there are none.
    EXPECT_EQ(f.integer("SELECT count(*) FROM sqlite_master WHERE type IN ('index', 'view', 'trigger') "
                        "AND name NOT LIKE 'sqlite_autoindex_%'"),
              0);
}

TEST(AppDatabase, Version1FileKeepsItsRowsAndGainsTheSixTables) {
    TempDatabaseFile file;
    writeVersion1File(file.path());
    // Filled from the untouched file and compared after the migration. The raw connection that
    // reads it is closed before the database opens the file.
    QStringList before;
    {
        RawSqliteFile f(file.path());
        before = version1Rows(f);
    }
    {
        AppDatabase db(file.connection());
        // Reading through the typed layer shows that the old row also fits the current row type,
        // beyond being unchanged on disk.
        auto articulos = test::runSync(db.select(db.localArticulos).get());
        ASSERT_EQ(articulos.size(), 1u);
        EXPECT_EQ(articulos[0].stockActual, 7);
    }
    RawSqliteFile f(file.path());
    EXPECT_EQ(version1Rows(f), before);
    EXPECT_EQ(f.tables(), kAllTables);
    for (const auto &t : kVersion2Tables) EXPECT_EQ(f.integer("SELECT count(*) FROM " + t), 0);
    EXPECT_EQ(f.userVersion(), 2);
}

TEST(AppDatabase, Version1FileWithOneNewTableAlreadyKeepsIt) {
    TempDatabaseFile file;
    writeVersion1File(file.path());
    {
        RawSqliteFile f(file.path());
        // Deliberately unlike the real definition: two columns and unquoted names. If the
        // migration dropped and remade the table, both its stored text and its row would change.
        f.exec("CREATE TABLE local_cajas (id TEXT PRIMARY KEY, extra TEXT);");
        f.exec("INSERT INTO local_cajas VALUES ('c1', 'x');");
    }
    {
        AppDatabase db(file.connection());
        // Reads sync_meta and not local_cajas, because the table planted above lacks the columns
        // that the typed row needs.
        test::runSync(db.select(db.syncMeta).get());
    }
    RawSqliteFile f(file.path());
    EXPECT_EQ(f.rows("SELECT sql FROM sqlite_master WHERE name = 'local_cajas'"),
              QStringList{"CREATE TABLE local_cajas (id TEXT PRIMARY KEY, extra TEXT)"});
    // rows() joins the columns of a row with a bar, so the values c1 and x come back as one
    // string.
    EXPECT_EQ(f.rows("SELECT * FROM local_cajas"), QStringList{"c1|x"});
    EXPECT_EQ(f.tables(), kAllTables);
    EXPECT_EQ(f.userVersion(), 2);
}

TEST(AppDatabase, Version2FileIsNotWritten) {
    TempDatabaseFile file;
    {
        AppDatabase db(file.connection());
        test::runSync(db.select(db.syncMeta).get());
    }
    // Taken once the first database is gone, so the writes that created the file are already
    // counted. SQLite raises this number in the file header when a transaction changes the file;
    // an equal value after the second open means that the open left the file alone.
    const quint32 counter = RawSqliteFile::changeCounter(file.path());
    {
        AppDatabase db(file.connection());
        test::runSync(db.select(db.localCajas).get());
    }
    // No DDL and no version write: not one write transaction.
    EXPECT_EQ(RawSqliteFile::changeCounter(file.path()), counter);
}

TEST(AppDatabase, NewerFileIsOpenedAsItIsWithAWarning) {
    TempDatabaseFile file;
    {
        RawSqliteFile f(file.path());
        // Only one of the nine tables exists, so any table the open created would show up in the
        // list checked at the end.
        f.exec("CREATE TABLE sync_meta (clave TEXT PRIMARY KEY, valor TEXT);");
        f.exec("PRAGMA user_version = 3;");
    }
    QStringList warnings;
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture the
    // local list. The static pointer is its way to reach it.
    static QStringList *sink = nullptr;
    sink = &warnings;
    auto previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg && sink) sink->append(text);
    });
    {
        AppDatabase db(file.connection());
        test::runSync(db.select(db.syncMeta).get());
    }
    // The earlier handler goes back before the list leaves scope, and the pointer is cleared, so
    // no later message can be written into a destroyed list.
    qInstallMessageHandler(previous);
    sink = nullptr;
    RawSqliteFile f(file.path());
    // No missing table is created in a newer file, but the stored version goes from 3 to 2.
    EXPECT_EQ(f.tables(), QStringList{"sync_meta"});
    EXPECT_EQ(f.userVersion(), 2);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("schema version 3")) << warnings[0].toStdString();
}

TEST(AppDatabase, FailedTableCreationReachesTheStatementAndKeepsTheVersion) {
    TempDatabaseFile file;
    writeVersion1File(file.path());
    {
        RawSqliteFile f(file.path());
        // SQLite keeps tables and indexes in one namespace, so an index with this name makes the
        // creation of the table local_ventas fail. IF NOT EXISTS would not help, since it only
        // passes over a table or view of that name.
        f.exec(R"(CREATE INDEX "local_ventas" ON local_articulos (descripcion);)");
    }
    {
        AppDatabase db(file.connection());
        try {
            // The open runs on behalf of the first statement, so its error comes out of that
            // statement's task and not out of the constructor.
            test::runSync(db.select(db.localArticulos).get());
            FAIL() << "the open should fail";
        } catch (const db::SqliteError &e) {
            EXPECT_TRUE(e.message().contains("already an index named local_ventas")) << e.what();
        }
        // The next statement tries the open again, and fails the same way.
        EXPECT_THROW(test::runSync(db.select(db.localArticulos).get()), db::SqliteError);
    }
    RawSqliteFile f(file.path());
    // The version is left at 1, so the next open takes the file for an old one and tries the
    // migration again.
    EXPECT_EQ(f.userVersion(), 1);
    // Tables made before the failure stay.
    EXPECT_TRUE(f.tables().contains("local_caja_movimientos"));
    // In creation order, local_clientes, local_cajas and local_caja_movimientos come before
    // local_ventas and were made; operaciones_pendientes comes after it and was never reached.
    EXPECT_FALSE(f.tables().contains("operaciones_pendientes"));
}

TEST(AppDatabase, FailedDirectoryLookupFailsEveryStatementWithThatError) {
    int lookups = 0;
    // The connection takes a function that gives the path. This one counts its calls and throws,
    // so no file is ever involved.
    AppDatabase db(db::LazyConnection{[&lookups]() -> QString {
        ++lookups;
        throw database_location::LookupError("The application data directory could not be found");
    }});
    // A generic lambda, because each kind of statement returns a task with its own result type.
    // The task is moved in, and its error appears when it is run to its end.
    const auto expectLookupError = [](auto task) {
        try {
            test::runSync(std::move(task));
            ADD_FAILURE() << "the statement should fail";
        } catch (const database_location::LookupError &e) {
            EXPECT_STREQ(e.what(), "The application data directory could not be found");
        }
    };
    expectLookupError(db.select(db.localCajas).get());
    expectLookupError(db.into(db.syncMeta).insert(SyncMetaCompanion::insert({.clave = "k", .valor = "v"})));
    expectLookupError(db.transaction([](db::Transaction &) { return 1; }));
    expectLookupError(db.batch([](db::Batch &) {}));
    expectLookupError(db.select(db.localCajas).getSingleOrNull());

    std::exception_ptr watched;
    // A watched query has no task to throw from, so its error goes to the second callback as an
    // exception_ptr. It arrives later, hence the wait, and it is rethrown below to check its type.
    auto sub = db.select(db.localCajas).watch().listen([](const auto &) {}, [&](std::exception_ptr e) { watched = e; });
    ASSERT_TRUE(test::waitUntil([&] { return watched != nullptr; }));
    EXPECT_THROW(std::rethrow_exception(watched), database_location::LookupError);
    // Six statements were issued and the path was asked for once: a failed lookup is remembered. A
    // failed table creation, in the test above, is tried again by the next statement.
    EXPECT_EQ(lookups, 1);
}

// This order decides the order of the CREATE statements, and the failed migration test depends on
// it to know which tables exist when local_ventas fails. The list is static, so no database is
// opened.
TEST(AppDatabase, AllSchemaEntitiesInCreationOrder) {
    QStringList names;
    for (const auto *t : AppDatabase::allSchemaEntities()) names << t->entityName();
    EXPECT_EQ(names,
              (QStringList{"local_articulos", "local_clientes", "local_cajas", "local_caja_movimientos", "local_ventas",
                           "local_venta_items", "sync_queue_items", "operaciones_pendientes", "sync_meta"}));
}
