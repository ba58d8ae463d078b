/*
 * Brings a database file to the schema's version by running at most one step.
 */
#include "core/offline/db/migration.h"

namespace db {

void migrate(SqliteConnection &connection, const Schema &schema) {
    const int stored = int(connection.queryInteger(QStringLiteral("PRAGMA user_version;")));
    if (stored == schema.version) return;
    Migrator migrator(connection);
    if (stored == 0) {
        if (schema.onCreate) schema.onCreate(migrator);
    } else if (schema.onUpgrade) {
        schema.onUpgrade(migrator, stored, schema.version);
    }
    connection.executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(schema.version));
}

} // namespace db
