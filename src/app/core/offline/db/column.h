#pragma once

// Column descriptions. A table class declares one typed column per column, in column order:
//   db::Column<QString> id{this, "id", {.primaryKey = true}};
//   db::Column<std::optional<qint64>> numero{this, "numero"};
//   db::Column<bool> pendienteSync{this, "pendiente_sync", {.defaultValue = false}};
//   db::Column<QDateTime> creadaEn{this, "creada_en", {.defaultsToCurrentTime = true}};

#include "core/offline/db/errors.h"
#include "core/offline/db/expression.h"
#include "core/offline/db/result_row.h"
#include "core/offline/db/value.h"

#include <optional>
#include <ranges>

namespace db {

class TableInfo;

// The default of a column in its CREATE TABLE statement: a literal or an expression.
class ColumnDefault {
public:
    static ColumnDefault literal(SqlValue value) { return ColumnDefault(std::move(value), {}); }
    // SQLite's current time in whole Unix seconds.
    static ColumnDefault currentUnixTime() {
        return ColumnDefault({}, QStringLiteral("CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)"));
    }
    // As written after DEFAULT: digits, a quoted text, or the expression in parentheses.
    QString sql() const;

private:
    ColumnDefault(SqlValue literal, QString expression)
        : literal_(std::move(literal)), expression_(std::move(expression)) {}
    SqlValue literal_;
    QString expression_;
};

// What a column declares besides its name and type.
template <typename Base> struct ColumnOptions {
    std::optional<Base> defaultValue;
    bool defaultsToCurrentTime = false; // date-time columns
    bool primaryKey = false;
    bool autoIncrement = false; // INTEGER PRIMARY KEY AUTOINCREMENT
};

// What every column knows, whatever its type.
class ColumnInfo {
public:
    ColumnInfo(const ColumnInfo &) = delete;
    ColumnInfo &operator=(const ColumnInfo &) = delete;

    const QString &name() const { return name_; }
    // The name in row records, change sets and validation messages: `tipo_comprobante` gives
    // `tipoComprobante`.
    const QString &fieldName() const { return fieldName_; }
    ColumnKind kind() const { return kind_; }
    bool isNullable() const { return nullable_; }
    const std::optional<ColumnDefault> &defaultValue() const { return default_; }
    bool isPrimaryKey() const { return primaryKey_ || autoIncrement_; }
    bool isAutoIncrement() const { return autoIncrement_; }
    // A new row must give the column: not nullable, no default and not the autoincrement key.
    bool isRequiredOnInsert() const { return !nullable_ && !default_ && !autoIncrement_; }

    const TableInfo &table() const { return *table_; }
    // The alias of the table when it has one, else its name.
    QString tableName() const;
    // "table"."column", as conditions and select lists use it.
    QString qualifiedSql() const;
    // The column's part of CREATE TABLE.
    QString definitionSql() const;
    // The CHECK of a boolean column, empty for the others.
    QString checkSql() const;

protected:
    ColumnInfo(TableInfo *table, const char *name, ColumnKind kind, bool nullable, std::optional<ColumnDefault> def,
               bool primaryKey, bool autoIncrement);

    // The only makers of raw condition and ordering text: this column's own.
    Expression condition(const QString &operation, std::vector<SqlValue> args = {}) const {
        return Expression(qualifiedSql() + QLatin1Char(' ') + operation, std::move(args));
    }
    OrderingTerm ordering(const char *direction) const {
        return OrderingTerm(qualifiedSql() + QLatin1Char(' ') + QLatin1String(direction));
    }

private:
    TableInfo *table_;
    QString name_;
    QString fieldName_;
    ColumnKind kind_;
    bool nullable_;
    std::optional<ColumnDefault> default_;
    bool primaryKey_;
    bool autoIncrement_;
};

// A typed column: T is QString, qint64, bool or QDateTime, or std::optional of one of them for a
// nullable column. Its methods build the conditions and orderings of queries.
template <ColumnType T> class Column : public ColumnInfo {
public:
    using Type = T;
    using Base = BaseType<T>;

    Column(TableInfo *table, const char *name, ColumnOptions<Base> options = {})
        : ColumnInfo(table, name, KindOf<Base>::value, Nullability<T>::nullable, makeDefault(options),
                     options.primaryKey, options.autoIncrement) {}

    Expression equals(const Base &value) const { return compare("=", value); }
    Expression isNull() const { return condition(QStringLiteral("IS NULL")); }
    Expression isNotNull() const { return condition(QStringLiteral("IS NOT NULL")); }

    template <std::ranges::input_range R> Expression isIn(const R &values) const { return in("IN", values); }
    template <std::ranges::input_range R> Expression isNotIn(const R &values) const { return in("NOT IN", values); }

    // SQLite's LIKE: % and _ are wildcards; case-insensitive for ASCII letters; NULL never matches.
    Expression like(const QString &pattern) const requires std::same_as<Base, QString> {
        return condition(QStringLiteral("LIKE ?"), {SqlValue(pattern)});
    }
    // LIKE '%text%' with `text` as typed: its "%", "_" and "\\" match only themselves.
    Expression contains(const QString &text) const requires std::same_as<Base, QString> {
        QString escaped = text;
        escaped.replace(u'\\', QStringLiteral("\\\\"));
        escaped.replace(u'%', QStringLiteral("\\%"));
        escaped.replace(u'_', QStringLiteral("\\_"));
        return condition(QStringLiteral("LIKE ? ESCAPE '\\'"), {SqlValue(u'%' + escaped + u'%')});
    }

    Expression lessThan(const Base &v) const requires Ordered { return compare("<", v); }
    Expression lessOrEqual(const Base &v) const requires Ordered { return compare("<=", v); }
    Expression greaterThan(const Base &v) const requires Ordered { return compare(">", v); }
    Expression greaterOrEqual(const Base &v) const requires Ordered { return compare(">=", v); }

    OrderingTerm asc() const { return ordering("ASC"); }
    OrderingTerm desc() const { return ordering("DESC"); }

    // The field's value from a result row (index -1: the column is missing, read as NULL). A
    // NULL in a column that is not nullable fails with UnexpectedNullError.
    T read(const ResultRow &row, int index) const {
        if (index < 0 || row.isNull(index)) {
            if constexpr (Nullability<T>::nullable)
                return std::nullopt;
            else
                throw UnexpectedNullError(errorName());
        } else if constexpr (std::same_as<Base, QString>) {
            return row.text(index);
        } else if constexpr (std::same_as<Base, qint64>) {
            return row.integer(index);
        } else if constexpr (std::same_as<Base, bool>) {
            return row.integer(index) != 0;
        } else {
            return QDateTime::fromSecsSinceEpoch(row.integer(index), Qt::UTC);
        }
    }

private:
    static constexpr bool Ordered = std::same_as<Base, qint64> || std::same_as<Base, QDateTime>;

    QString errorName() const { return tableName() + QLatin1Char('.') + name(); }

    Expression compare(const char *op, const Base &value) const {
        return condition(QLatin1String(op) + QStringLiteral(" ?"), {toSql(value)});
    }
    template <typename R> Expression in(const char *op, const R &values) const {
        std::vector<SqlValue> args;
        QString marks;
        for (const auto &v : values) {
            marks += args.empty() ? QStringLiteral("?") : QStringLiteral(", ?");
            args.push_back(toSql(Base(v)));
        }
        return condition(QLatin1String(op) + QStringLiteral(" (") + marks + QLatin1Char(')'), std::move(args));
    }
    static std::optional<ColumnDefault> makeDefault(const ColumnOptions<Base> &o) {
        if (o.defaultsToCurrentTime) return ColumnDefault::currentUnixTime();
        if (o.defaultValue) return ColumnDefault::literal(toSql(*o.defaultValue));
        return std::nullopt;
    }
};

} // namespace db
