#pragma once

// The one local database of the application: nine tables, schema version 2.
//
//   auto db = ref.watch(sync_providers::appDatabaseProvider);
//   auto rows = co_await db->select(db->localArticulos).where(db->localArticulos.descripcion.like(pattern)).get();

#include "core/offline/db/database.h"
#include "core/offline/tables/local_articulos.h"
#include "core/offline/tables/local_cajas.h"
#include "core/offline/tables/local_clientes.h"
#include "core/offline/tables/local_ventas.h"
#include "core/offline/tables/sync_tables.h"

class AppDatabase : public db::Database {
public:
    static constexpr int kSchemaVersion = 2;

    // Nothing is opened here: the worker locates the file at once and opens and migrates it
    // before the first statement runs.
    explicit AppDatabase(db::LazyConnection connection);

    const LocalArticulosTable &localArticulos = LocalArticulosTable::definition();
    const LocalClientesTable &localClientes = LocalClientesTable::definition();
    const LocalCajasTable &localCajas = LocalCajasTable::definition();
    const LocalCajaMovimientosTable &localCajaMovimientos = LocalCajaMovimientosTable::definition();
    const LocalVentasTable &localVentas = LocalVentasTable::definition();
    const LocalVentaItemsTable &localVentaItems = LocalVentaItemsTable::definition();
    const SyncQueueItemsTable &syncQueueItems = SyncQueueItemsTable::definition();
    const OperacionesPendientesTable &operacionesPendientes = OperacionesPendientesTable::definition();
    const SyncMetaTable &syncMeta = SyncMetaTable::definition();

    // The nine tables in creation order.
    static std::vector<const db::TableInfo *> allSchemaEntities();

    // A new file gets the nine tables; a file of version 1 gets the six tables of version 2
    // (existing tables stay as they are); a newer file is opened as it is, with a warning.
    static db::Schema schema();
};

namespace app_database {

// No session, no database: every statement fails with this.
class SinSesionError : public std::runtime_error {
public:
    SinSesionError();
};

// The delayed connection to the business's "tornelo.sqlite" (database_location). On the
// worker: SQLite's temporary directory is set (once per process), the directory the business
// was kept under before (`claveAnterior`) is adopted, then the file is located.
db::LazyConnection openConnection(const QString &claveNegocio, std::optional<QString> claveAnterior = std::nullopt);

// A connection to no file, for while nobody is signed in: every statement fails with
// SinSesionError.
db::LazyConnection sinSesion();

} // namespace app_database
