/*
 * Defines the schema of the local database and the connections it can be opened through. Both
 * kinds of connection hold a function that runs only when the file is needed: one prepares the
 * directories and gives the path, the other throws because nobody is signed in. The schema in turn
 * holds the steps that create a new file or upgrade an old one.
 */
#include "core/offline/app_database.h"

#include "core/offline/database_location.h"

#include <QDebug>

AppDatabase::AppDatabase(db::LazyConnection connection) : db::Database(std::move(connection), schema()) {}

std::vector<const db::TableInfo *> AppDatabase::allSchemaEntities() {
    return {&LocalArticulosTable::definition(), &LocalClientesTable::definition(),
            &LocalCajasTable::definition(),     &LocalCajaMovimientosTable::definition(),
            &LocalVentasTable::definition(),    &LocalVentaItemsTable::definition(),
            &SyncQueueItemsTable::definition(), &OperacionesPendientesTable::definition(),
            &SyncMetaTable::definition()};
}

db::Schema AppDatabase::schema() {
    db::Schema schema;
    schema.version = kSchemaVersion;
    schema.onCreate = [](db::Migrator &m) {
        for (const auto *table : allSchemaEntities()) m.createTable(*table);
    };
    schema.onUpgrade = [](db::Migrator &m, int from, int to) {
        // Version 1 files already hold LocalArticulos, SyncQueueItems and SyncMeta, so only the
        // other six tables are created. A table added in a later version needs a step here as well
        // as its place in allSchemaEntities, which serves new files.
        if (from < 2) {
            m.createTable(LocalClientesTable::definition());
            m.createTable(LocalCajasTable::definition());
            m.createTable(LocalCajaMovimientosTable::definition());
            m.createTable(LocalVentasTable::definition());
            m.createTable(LocalVentaItemsTable::definition());
            m.createTable(OperacionesPendientesTable::definition());
        } else if (from > to) {
            qWarning().noquote() << QStringLiteral("AppDatabase: the file has schema version %1, newer than %2; "
                                                   "it is opened as it is and marked as version %2")
                                        .arg(from)
                                        .arg(to);
        }
    };
    return schema;
}

namespace app_database {

SinSesionError::SinSesionError() : std::runtime_error("No hay sesión iniciada: la base local no está abierta") {}

db::LazyConnection openConnection(const QString &claveNegocio, std::optional<QString> claveAnterior) {
    // The keys are captured by value because the function runs later, when the caller's strings
    // may be gone.
    return {[claveNegocio, claveAnterior] {
        database_location::setTemporaryDirectoryOnce();
        // Adoption has to come before the file is opened: once a database exists under the new
        // key, the earlier directory is no longer taken over.
        database_location::adoptarDirectorioAnterior(claveNegocio, claveAnterior);
        return database_location::databaseFile(claveNegocio);
    }};
}

db::LazyConnection sinSesion() {
    // The return type is written out because a body that only throws would be deduced as void.
    return {[]() -> QString { throw SinSesionError(); }};
}

} // namespace app_database
