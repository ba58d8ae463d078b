#pragma once

// The statements of a database: select, insert, update and delete. The same builders serve the
// database itself (each call queues a job and returns an async::Task) and a Transaction (each
// call runs at once on the worker and returns its result).

#include "core/offline/db/connection.h"
#include "core/offline/db/sql_builder.h"

#include <concepts>

namespace db {

namespace detail {

// Every row of a query over table T, whose columns are T's in column order.
template <typename T>
std::vector<typename T::RowType> readRows(SqliteConnection &connection, const SqlCommand &command) {
    std::vector<typename T::RowType> rows;
    const auto &table = T::definition();
    connection.query(command, [&](const ResultRow &row) { rows.push_back(table.readInOrder(row)); });
    return rows;
}

// The WHERE clause shared by select, update and delete; several where() calls are ANDed.
template <typename Derived, typename T> class Filtered {
public:
    Derived &where(const Expression &condition) {
        where_ = where_ ? (*where_ && condition) : condition;
        return static_cast<Derived &>(*this);
    }
    // where([](const LocalCajasTable &t) { return t.estado.equals(u"abierta"_s); })
    template <std::invocable<const T &> F> Derived &where(F condition) { return where(condition(*table_)); }

protected:
    explicit Filtered(const T &table) : table_(&table) {}
    const T *table_;
    std::optional<Expression> where_;
};

} // namespace detail

// SELECT of every column of one table.
template <typename T, typename Exec> class SelectStatement : public detail::Filtered<SelectStatement<T, Exec>, T> {
public:
    using Row = typename T::RowType;

    SelectStatement(Exec &exec, const T &table) : detail::Filtered<SelectStatement, T>(table), exec_(&exec) {}

    SelectStatement &orderBy(std::vector<OrderingTerm> terms) {
        orderBy_ = std::move(terms);
        return *this;
    }

    // Every matching row.
    auto get() const {
        return exec_->template run<std::vector<Row>>(
            [command = command()](SqliteConnection &c) { return detail::readRows<T>(c, command); });
    }
    // The first matching row in the given order, or none.
    auto getFirstOrNull() const {
        return exec_->template run<std::optional<Row>>(
            [command = command(1)](SqliteConnection &c) -> std::optional<Row> {
                auto rows = detail::readRows<T>(c, command);
                if (rows.empty()) return std::nullopt;
                return std::move(rows.front());
            });
    }
    // The one matching row, or none; several matching rows fail with TooManyRowsError.
    auto getSingleOrNull() const {
        return exec_->template run<std::optional<Row>>(
            [command = command()](SqliteConnection &c) -> std::optional<Row> {
                auto rows = detail::readRows<T>(c, command);
                if (rows.size() > 1) throw TooManyRowsError(qsizetype(rows.size()));
                if (rows.empty()) return std::nullopt;
                return std::move(rows.front());
            });
    }
    // The rows now, then again after every committed change of the table (database only).
    auto watch() const { return exec_->watch(*this); }

    SqlCommand command(std::optional<qint64> limit = std::nullopt) const {
        return sql::select(*this->table_, this->where_, orderBy_, limit);
    }
    const T &table() const { return *this->table_; }

private:
    Exec *exec_;
    std::vector<OrderingTerm> orderBy_;
};

// INSERT of a change set. Validates it first: a failure writes nothing.
template <typename T, typename Exec> class InsertStatement {
public:
    using Companion = typename T::CompanionType;
    static_assert(!std::is_same_v<Companion, NoChanges>, "this table has no change set");

    InsertStatement(Exec &exec, const T &table) : exec_(&exec), table_(&table) {}

    // Answers the row id of the inserted row.
    auto insert(const Companion &row, InsertMode mode = InsertMode::insert) const {
        return exec_->template run<qint64>([changes = table_->changeSet(row), mode](SqliteConnection &c) {
            const auto &table = T::definition();
            table.TableInfo::validateIntegrity(changes, true, QLatin1String(Companion::kName));
            c.execute(sql::insert(table, changes, mode));
            return c.lastInsertRowId();
        });
    }
    // A row with the same key is replaced as a whole.
    auto insertOrReplace(const Companion &row) const { return insert(row, InsertMode::insertOrReplace); }
    // A row with the same key gets the given columns.
    auto insertOrUpdate(const Companion &row) const { return insert(row, InsertMode::insertOrUpdate); }

private:
    Exec *exec_;
    const T *table_;
};

// UPDATE of the matching rows (every row without a condition) with the present fields of a
// change set. Validates it first: a failure writes nothing.
template <typename T, typename Exec> class UpdateStatement : public detail::Filtered<UpdateStatement<T, Exec>, T> {
public:
    using Companion = typename T::CompanionType;
    static_assert(!std::is_same_v<Companion, NoChanges>, "this table has no change set");

    UpdateStatement(Exec &exec, const T &table) : detail::Filtered<UpdateStatement, T>(table), exec_(&exec) {}

    // Answers the number of rows changed.
    auto write(const Companion &changes) const {
        return exec_->template run<qint64>(
            [values = this->table_->changeSet(changes), where = this->where_](SqliteConnection &c) -> qint64 {
                const auto &table = T::definition();
                table.TableInfo::validateIntegrity(values, false, QLatin1String(Companion::kName));
                auto command = sql::update(table, values, where);
                return command.sql.isEmpty() ? 0 : c.execute(command);
            });
    }

private:
    Exec *exec_;
};

// DELETE of the matching rows (every row without a condition).
template <typename T, typename Exec> class DeleteStatement : public detail::Filtered<DeleteStatement<T, Exec>, T> {
public:
    DeleteStatement(Exec &exec, const T &table) : detail::Filtered<DeleteStatement, T>(table), exec_(&exec) {}

    // Answers the number of rows deleted.
    auto go() const {
        return exec_->template run<qint64>(
            [command = sql::remove(*this->table_, this->where_)](SqliteConnection &c) { return c.execute(command); });
    }

private:
    Exec *exec_;
};

} // namespace db
