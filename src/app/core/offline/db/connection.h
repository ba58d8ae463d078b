#pragma once

// The one SQLite connection, used only on the database worker's thread.

#include "core/offline/db/sql_value.h"
#include "core/offline/db/result_row.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Opens the file, creating it when missing, for this thread only (no SQLite mutex), with
    // extended result codes, a 32 MiB page cache and the hooks that track changed tables.
    // Throws SqliteError.
    void open(const QString &path);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs SQL without parameters (BEGIN, COMMIT, PRAGMA, CREATE TABLE).
    void executeScript(const QString &sql);
    // Runs one statement with bound values to its end; answers the number of rows it changed.
    qint64 execute(const SqlCommand &command);
    // Runs a query, calling `onRow` for every result row.
    void query(const SqlCommand &command, const std::function<void(const ResultRow &)> &onRow);
    // The first column of the first row of a query without parameters.
    qint64 queryInteger(const QString &sql);

    qint64 lastInsertRowId() const;
    bool inTransaction() const;

    // The tables changed by transactions committed since the last call, and the number of
    // the latest such change (it grows with every call that answers tables).
    QSet<QString> takeCommittedChanges();
    quint64 changeSequence() const { return sequence_; }

private:
    class Statement;
    sqlite3_stmt *prepare(const QString &sql);
    [[noreturn]] void fail(const QString &sql, int offset = -1) const;
    void clearCache();

    static void onUpdate(void *self, int op, const char *database, const char *table, long long rowid);
    static int onCommit(void *self);
    static void onRollback(void *self);
    static void addTable(std::vector<std::string> &set, const char *table);

    sqlite3 *db_ = nullptr;
    QHash<QString, sqlite3_stmt *> cache_;
    QString lastSql_;
    sqlite3_stmt *lastStatement_ = nullptr;

    std::vector<std::string> statementTables_; // changed by the running statement
    std::vector<std::string> pendingTables_;   // changed in the open transaction
    QSet<QString> committedTables_;            // committed since the last take
    quint64 sequence_ = 0;
};

} // namespace db
