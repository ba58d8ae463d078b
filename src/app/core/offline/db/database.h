#pragma once

// The typed SQLite layer. A Database owns a worker thread with the one connection; every
// statement is queued to it in call order and its result comes back to the thread that made
// the database as an async::Task. Values are always bound, never spliced into SQL.
//
//   auto caja = co_await db.select(db.localCajas)
//                   .where(db.localCajas.estado.equals(u"abierta"_s) && db.localCajas.deviceId.equals(deviceId))
//                   .getSingleOrNull();                                    // std::optional<LocalCaja>
//   co_await db.into(db.localVentas).insert(LocalVentasCompanion::insert({.id = id, ...}));
//   co_await db.update(db.localVentas).where(db.localVentas.id.equals(id)).write({.pendienteSync = false});
//   co_await db.deleteFrom(db.operacionesPendientes).where(db.operacionesPendientes.id.equals(n)).go();
//   auto n = co_await db.transaction([](db::Transaction &tx) {        // runs wholly on the worker
//       const auto &t = LocalClientesTable::definition();
//       auto pending = tx.select(t).where(t.pendienteSync.equals(true)).get();  // a std::vector, at once
//       tx.into(t).insertOrReplace(row);
//       return pending.size();
//   });
//   co_await db.batch([&](db::Batch &b) { b.insert(db.localArticulos, row, db::InsertMode::insertOrReplace); });
//   async::Stream<std::vector<OperacionesPendiente>> s = db.select(db.operacionesPendientes).watch();
//
// Use a database from the thread that made it. Failures are exceptions: SqliteError,
// InvalidDataError, TooManyRowsError, DatabaseClosedError, or the error of locating the file.

#include "core/async/stream.h"
#include "core/offline/db/batch.h"
#include "core/offline/db/core.h"
#include "core/offline/db/transaction.h"
#include "core/offline/db/watch.h"

namespace db {

class Database {
public:
    // Starts the worker, which locates the file at once; the file is opened and migrated when
    // the first statement comes, before it runs.
    Database(LazyConnection connection, Schema schema);
    virtual ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    template <typename T> SelectStatement<T, Database> select(const T &table) { return {*this, table}; }
    template <typename T> InsertStatement<T, Database> into(const T &table) { return {*this, table}; }
    template <typename T> UpdateStatement<T, Database> update(const T &table) { return {*this, table}; }
    template <typename T> DeleteStatement<T, Database> deleteFrom(const T &table) { return {*this, table}; }

    // Runs `work(Transaction &)` on the worker inside one transaction and answers what it
    // returns; statements issued meanwhile wait for the whole of it. It runs synchronously
    // there: no co_await, no UI objects, and statements go through the Transaction, never
    // through the database. `work` is copied into the job and used on the worker thread, so
    // capture by value. A throw rolls everything back and fails the task.
    template <typename F> auto transaction(F work) {
        using R = std::invoke_result_t<F &, Transaction &>;
        return run<R>([work = std::move(work)](SqliteConnection &c) mutable -> R {
            return detail::runInTransaction(c, [&]() -> R {
                Transaction tx(c);
                return work(tx);
            });
        });
    }

    // Calls `fill(Batch &)` here, at once, then runs the gathered statements on the worker as
    // one transaction: all or nothing. A throw from `fill` runs nothing.
    template <typename F> async::Task<void> batch(F fill) {
        Batch batch;
        try {
            fill(batch);
        } catch (...) {
            return detail::awaitReply(detail::failedReply<void>(std::current_exception()));
        }
        return run<void>([commands = batch.takeCommands()](SqliteConnection &c) {
            detail::runInTransaction(c, [&] {
                for (const auto &command : commands) c.execute(command);
            });
        });
    }

    // The query's rows now, then again after each committed change of its table: one new
    // result per change not yet reflected, none otherwise. Results arrive on this thread.
    template <typename T>
    async::Stream<std::vector<typename T::RowType>> watch(const SelectStatement<T, Database> &query) {
        using Rows = std::vector<typename T::RowType>;
        std::weak_ptr<detail::Core> core = core_;
        return async::Stream<Rows>(
            [core, command = query.command(), tables = QSet<QString>{query.table().entityName()}](
                typename async::Stream<Rows>::OnData onData, typename async::Stream<Rows>::OnError onError) {
                return detail::watchQuery<T>(core, command, tables, std::move(onData), std::move(onError));
            });
    }

    // Stops the watched queries, lets the statements already issued finish, closes the file.
    // Statements issued afterwards fail with DatabaseClosedError. Idempotent.
    void close();
    bool isClosed() const;

private:
    template <typename, typename> friend class SelectStatement;
    template <typename, typename> friend class InsertStatement;
    template <typename, typename> friend class UpdateStatement;
    template <typename, typename> friend class DeleteStatement;

    template <typename R> async::Task<R> run(std::function<R(SqliteConnection &)> work) {
        return detail::awaitReply(core_->request<R>(std::move(work)));
    }

    std::shared_ptr<detail::Core> core_;
};

} // namespace db
