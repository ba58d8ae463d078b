#pragma once

// The SQL text of the statements, built from table descriptions; every value stays a bound
// parameter.

#include "core/offline/db/table.h"

#include <optional>

namespace db {

enum class InsertMode {
    insert,          // INSERT: a key already present fails
    insertOrReplace, // INSERT OR REPLACE: the whole row is replaced
    insertOrUpdate,  // INSERT ... ON CONFLICT (key) DO UPDATE: the given columns are updated
};

namespace sql {

// An identifier in double quotes.
QString quote(const QString &identifier);

SqlCommand select(const TableInfo &table, const std::optional<Expression> &where,
                  const std::vector<OrderingTerm> &orderBy, std::optional<qint64> limit = std::nullopt);
// The text of an insert of the marked columns (their values are the parameters, in order).
QString insertText(const TableInfo &table, quint64 columns, InsertMode mode);
SqlCommand insert(const TableInfo &table, const ChangeSet &changes, InsertMode mode);
// Empty text when there is nothing to set.
SqlCommand update(const TableInfo &table, const ChangeSet &changes, const std::optional<Expression> &where);
// Always with a WHERE clause: SQLite's update hook does not see a DELETE without one.
SqlCommand remove(const TableInfo &table, const std::optional<Expression> &where);

} // namespace sql
} // namespace db
