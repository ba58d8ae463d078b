#pragma once

// Values as SQLite stores and binds them.

#include <QByteArray>
#include <QString>

#include <utility>
#include <variant>
#include <vector>

namespace db {

// NULL, a 64-bit integer, a double, a text or a blob.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

inline bool isNull(const SqlValue &value) { return std::holds_alternative<std::monostate>(value); }

// The columns a statement writes, as column name and value, in column order.
using ColumnValues = std::vector<std::pair<QString, SqlValue>>;

// The columns a statement writes, compactly: bit i of `columns` for the table's column i, the
// top bit for SQLite's row id; `values` holds their values in that order.
struct ChangeSet {
    static constexpr quint64 kRowid = quint64(1) << 63;
    quint64 columns = 0;
    std::vector<SqlValue> values;
    bool has(int column) const { return columns & (quint64(1) << column); }
};

// One SQL statement with the values bound to its parameters, in order. Values are always
// bound, never written into the text.
struct SqlCommand {
    QString sql;
    std::vector<SqlValue> args;
};

} // namespace db
