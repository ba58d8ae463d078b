#pragma once

// Schema version and migration, run by the worker when it opens the file, before any statement.

#include "core/offline/db/connection.h"
#include "core/offline/db/table.h"

#include <functional>

namespace db {

// What the migration steps may do.
class Migrator {
public:
    explicit Migrator(SqliteConnection &connection) : connection_(connection) {}
    // CREATE TABLE IF NOT EXISTS: an existing table stays as it is.
    void createTable(const TableInfo &table) { connection_.executeScript(table.createTableStatement()); }

private:
    SqliteConnection &connection_;
};

// A database's schema version and how a file reaches it.
struct Schema {
    int version = 1;
    // A new file (stored version 0).
    std::function<void(Migrator &)> onCreate;
    // A file whose stored version is neither 0 nor `version`.
    std::function<void(Migrator &, int from, int to)> onUpgrade;
};

// Reads "PRAGMA user_version;", runs the step it calls for, then writes the version when it
// differed. A failing step throws and leaves the stored version as it was.
void migrate(SqliteConnection &connection, const Schema &schema);

} // namespace db
