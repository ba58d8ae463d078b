#pragma once

// Table descriptions. Each table of a database is one class over db::Table, declaring its
// typed columns in column order and listing them for the typed row reader:
//
//   class LocalVentasTable final : public db::Table<LocalVentasTable, LocalVenta, LocalVentasCompanion> {
//   public:
//       explicit LocalVentasTable(QString alias = {}) : Table(u"local_ventas"_s, std::move(alias)) {}
//       db::Column<QString> id{this, "id", {.primaryKey = true}};
//       ...
//       static constexpr auto columnMembers() { return std::tuple{&LocalVentasTable::id, ...}; }
//   };
//
// The row record lists the same fields in the same order (`fields()`), and so does the change
// set, which may end with a `rowid` field for SQLite's implicit row id.

#include "core/offline/db/column.h"
#include "core/offline/db/record.h"

#include <array>
#include <tuple>
#include <typeinfo>

namespace db {

// What every table knows, whatever its row type.
class TableInfo {
public:
    virtual ~TableInfo() = default;
    TableInfo(const TableInfo &) = delete;
    TableInfo &operator=(const TableInfo &) = delete;

    // The table's name in the schema.
    const QString &entityName() const { return name_; }
    const QString &alias() const { return alias_; }
    // The alias when there is one, else the table's name.
    const QString &aliasedName() const { return alias_.isEmpty() ? name_ : alias_; }
    // The columns in column order.
    const std::vector<const ColumnInfo *> &columnInfos() const { return columns_; }
    std::vector<const ColumnInfo *> primaryKey() const;
    const ColumnInfo *columnNamed(const QString &name) const;

    // CREATE TABLE IF NOT EXISTS with every column, its type, nullability, default, CHECK and key.
    QString createTableStatement() const;
    // The table in a FROM clause: "name", or "name" "alias".
    QString fromSql() const;

    // Checks the columns a statement is about to write. Inserting, every column required on
    // insert must be given; always, a non-nullable column must not be given NULL. Throws
    // InvalidDataError listing every failure in column order.
    void validateIntegrity(const ColumnValues &values, bool isInserting, const QString &changeSet) const;
    void validateIntegrity(const ChangeSet &changes, bool isInserting, const QString &changeSet) const;

    // The same columns by name; names of other columns (and "rowid") as given.
    ColumnValues columnValues(const ChangeSet &changes) const;
    ChangeSet changeSet(const ColumnValues &values) const;

    // Same class and same aliased name.
    bool operator==(const TableInfo &other) const {
        return typeid(*this) == typeid(other) && aliasedName() == other.aliasedName();
    }

protected:
    TableInfo(QString name, QString alias) : name_(std::move(name)), alias_(std::move(alias)) {}

private:
    friend class ColumnInfo;
    void addColumn(const ColumnInfo *column) { columns_.push_back(column); }

    QString name_;
    QString alias_;
    std::vector<const ColumnInfo *> columns_;
};

// Combines the aliased name and the table name.
size_t qHash(const TableInfo &table, size_t seed = 0);

// The change-set type of a table that nothing writes.
struct NoChanges {};

// A table with its row record and change set.
template <typename Derived, typename Row, typename Companion = NoChanges> class Table : public TableInfo {
public:
    using RowType = Row;
    using CompanionType = Companion;

    // The table without alias, made on first use and shared.
    static const Derived &definition() {
        static const Derived instance{};
        return instance;
    }

    const std::vector<const ColumnInfo *> &columns() const { return columnInfos(); }

    // The same table under another name; its columns are qualified by the alias.
    Derived createAlias(QString alias) const { return Derived(std::move(alias)); }

    // Reads a row record from a result row, taking each column from the result column named
    // prefix + "." + column name (column name alone without a prefix). A NULL, or a missing
    // column, in a column that is not nullable throws UnexpectedNullError.
    Row map(const ResultRow &row, const QString &prefix = {}) const {
        std::array<int, columnCount()> indexes;
        const auto &cols = columnInfos();
        for (size_t i = 0; i < columnCount(); ++i)
            indexes[i] = row.indexOf(prefix.isEmpty() ? cols[i]->name() : prefix + QLatin1Char('.') + cols[i]->name());
        return read(row, indexes);
    }

    // Reads a row whose result columns are this table's columns in column order.
    Row readInOrder(const ResultRow &row) const {
        std::array<int, columnCount()> indexes;
        for (size_t i = 0; i < columnCount(); ++i) indexes[i] = int(i);
        return read(row, indexes);
    }

    // The present fields of a change set as column name and value, in column order.
    ColumnValues toColumns(const Companion &changes) const { return columnValues(changeSet(changes)); }

    // The present fields of a change set by column position.
    ChangeSet changeSet(const Companion &changes) const {
        ChangeSet out;
        constexpr auto fields = Companion::fields();
        constexpr size_t n = std::tuple_size_v<decltype(fields)>;
        static_assert(n == columnCount() || n == columnCount() + 1,
                      "a change set has one field per column, then rowid");
        static_assert(columnCount() < 63, "a change set marks its columns in 63 bits");
        out.values.reserve(n);
        [&]<size_t... I>(std::index_sequence<I...>) { (putColumn<I>(out, changes), ...); }
        (std::make_index_sequence<columnCount()>{});
        if constexpr (n == columnCount() + 1) {
            const auto &rowid = changes.*(std::get<columnCount()>(fields).member);
            if (rowid.present()) {
                out.columns |= ChangeSet::kRowid;
                out.values.push_back(toSql(rowid.value()));
            }
        }
        return out;
    }
    using TableInfo::changeSet;

    void validateIntegrity(const Companion &changes, bool isInserting) const {
        TableInfo::validateIntegrity(changeSet(changes), isInserting, QLatin1String(Companion::kName));
    }
    using TableInfo::validateIntegrity;

protected:
    using TableInfo::TableInfo;

private:
    static constexpr size_t columnCount() { return std::tuple_size_v<decltype(Derived::columnMembers())>; }
    const Derived &self() const { return static_cast<const Derived &>(*this); }

    template <size_t I> void readField(Row &out, const ResultRow &row, int index) const {
        constexpr auto field = std::get<I>(Row::fields());
        constexpr auto member = std::get<I>(Derived::columnMembers());
        const auto &column = self().*member;
        using ColumnT = typename std::remove_cvref_t<decltype(column)>::Type;
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(out.*(field.member))>, ColumnT>,
                      "row record fields follow the columns");
        out.*(field.member) = column.read(row, index);
    }
    template <size_t N> Row read(const ResultRow &row, const std::array<int, N> &indexes) const {
        static_assert(std::tuple_size_v<decltype(Row::fields())> == columnCount(), "one record field per column");
        Row out{};
        [&]<size_t... I>(std::index_sequence<I...>) { (readField<I>(out, row, indexes[I]), ...); }
        (std::make_index_sequence<columnCount()>{});
        return out;
    }
    template <size_t I> void putColumn(ChangeSet &out, const Companion &changes) const {
        constexpr auto field = std::get<I>(Companion::fields());
        constexpr auto member = std::get<I>(Derived::columnMembers());
        const auto &column = self().*member;
        using ColumnT = typename std::remove_cvref_t<decltype(column)>::Type;
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(changes.*(field.member))>, Value<ColumnT>>,
                      "change-set fields follow the columns");
        const auto &value = changes.*(field.member);
        if (value.present()) {
            out.columns |= quint64(1) << I;
            out.values.push_back(toSql(value.value()));
        }
    }
};

} // namespace db
