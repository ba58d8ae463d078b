#pragma once

// One row of a query result, read by position or found by result column name.

#include "core/offline/db/sql_value.h"

namespace db {

class ResultRow {
public:
    virtual ~ResultRow() = default;
    // The position of a result column, or -1 when the result has no such column.
    virtual int indexOf(const QString &name) const = 0;
    virtual SqlValue value(int index) const = 0;

    // Typed reads of a value that is not NULL, converted as SQLite converts.
    virtual bool isNull(int index) const { return db::isNull(value(index)); }
    virtual qint64 integer(int index) const;
    virtual QString text(int index) const;
};

// A result row held in memory, as result column names and values.
class StoredRow final : public ResultRow {
public:
    explicit StoredRow(std::vector<std::pair<QString, SqlValue>> values) : values_(std::move(values)) {}
    int indexOf(const QString &name) const override;
    SqlValue value(int index) const override { return values_.at(size_t(index)).second; }

private:
    std::vector<std::pair<QString, SqlValue>> values_;
};

} // namespace db
