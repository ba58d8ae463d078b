#pragma once

// Work run wholly on the worker inside one SQLite transaction: reads and writes in between see
// one another, and no other statement runs in the middle.

#include "core/offline/db/statements.h"

namespace db {

namespace detail {

// BEGIN; work; COMMIT. Any failure rolls back and is rethrown.
template <typename F> auto runInTransaction(SqliteConnection &connection, F &&work) -> decltype(work()) {
    connection.executeScript(QStringLiteral("BEGIN;"));
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            connection.executeScript(QStringLiteral("COMMIT;"));
        } else {
            auto result = work();
            connection.executeScript(QStringLiteral("COMMIT;"));
            return result;
        }
    } catch (...) {
        if (connection.inTransaction()) {
            try {
                connection.executeScript(QStringLiteral("ROLLBACK;"));
            } catch (...) {
            }
        }
        throw;
    }
}

} // namespace detail

// Handed to the function of Database::transaction, on the worker thread. Its statements run at
// once and return their results (no Task): `tx.select(t).where(...).get()` is a std::vector.
class Transaction {
public:
    explicit Transaction(SqliteConnection &connection) : connection_(connection) {}
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    template <typename T> SelectStatement<T, Transaction> select(const T &table) { return {*this, table}; }
    template <typename T> InsertStatement<T, Transaction> into(const T &table) { return {*this, table}; }
    template <typename T> UpdateStatement<T, Transaction> update(const T &table) { return {*this, table}; }
    template <typename T> DeleteStatement<T, Transaction> deleteFrom(const T &table) { return {*this, table}; }

    // Used by the statements.
    template <typename R, typename F> R run(F &&work) { return work(connection_); }
    template <typename S> void watch(const S &) = delete; // a transaction cannot watch

private:
    SqliteConnection &connection_;
};

} // namespace db
