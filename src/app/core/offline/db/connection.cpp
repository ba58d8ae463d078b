/*
 * Runs SQL on one SQLite handle through cached prepared statements and records which tables its
 * commits changed. execute() and query() wrap a cached statement in a short-lived Statement that
 * binds, steps and resets it. Meanwhile SQLite's hooks fill the table sets: a changed table goes
 * into the running statement's set, moves to the transaction's set once the statement ends, and
 * reaches the committed set in the commit hook, where takeCommittedChanges() collects it. A
 * rollback drops the first two sets and keeps the third.
 */
#include "core/offline/db/connection.h"

#include "core/offline/db/errors.h"

#include <sqlite3.h>

#include <cstring>

namespace db {
namespace {

constexpr qsizetype kCacheLimit = 64; // prepared statements kept
// Page cache of up to 32 MiB (negative: KiB), so that repeated full scans, such as the
// offline article search, stay in memory.
constexpr int kCacheKibibytes = -32768;

} // namespace

// A prepared statement in use: bound on construction, reset and cleared when done.
class SqliteConnection::Statement {
public:
    Statement(SqliteConnection &connection, const SqlCommand &command)
        : connection_(connection), sql_(command.sql), stmt_(connection.prepare(command.sql)) {
        // SQLite numbers parameters from 1, so args[0] binds to index 1 and args[1] to index 2.
        int index = 1;
        for (const auto &arg : command.args) {
            int rc = SQLITE_OK;
            if (auto *i = std::get_if<qint64>(&arg)) {
                rc = sqlite3_bind_int64(stmt_, index, *i);
            } else if (auto *d = std::get_if<double>(&arg)) {
                rc = sqlite3_bind_double(stmt_, index, *d);
            } else if (auto *s = std::get_if<QString>(&arg)) {
                // The UTF-8 copy dies at the end of this branch, so SQLITE_TRANSIENT makes SQLite
                // take its own. An empty string binds as empty text, not as NULL, because
                // constData() is not null.
                const QByteArray utf8 = s->toUtf8();
                rc = sqlite3_bind_text64(stmt_, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            } else if (auto *b = std::get_if<QByteArray>(&arg)) {
                rc = sqlite3_bind_blob64(stmt_, index, b->constData(), sqlite3_uint64(b->size()), SQLITE_TRANSIENT);
            } else {
                rc = sqlite3_bind_null(stmt_, index);
            }
            if (rc != SQLITE_OK) failAndReset();
            ++index;
        }
    }
    ~Statement() { done(); }

    // Advances to the next row; false at the end. Throws SqliteError.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        connection_.statementTables_.clear(); // the statement was undone
        failAndReset();
    }
    sqlite3_stmt *handle() const { return stmt_; }

private:
    // The error is built before done(), since resetting can replace the connection's current
    // error. The explicit done() matters when a bind fails: the constructor then throws, so the
    // destructor never runs, and the cached statement would keep its bindings.
    [[noreturn]] void failAndReset() {
        SqliteError error(sqlite3_extended_errcode(connection_.db_), QString::fromUtf8(sqlite3_errmsg(connection_.db_)),
                          sql_);
        done();
        throw error;
    }
    // Nulling stmt_ makes a second call harmless, as when the destructor follows a failed step().
    // The statement itself belongs to the cache and is not finalized here. A reset alone keeps the
    // bound values, so they are cleared separately.
    void done() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        stmt_ = nullptr;
    }
    SqliteConnection &connection_;
    // A reference, so the command passed in must outlive this object.
    const QString &sql_;
    sqlite3_stmt *stmt_;
};

namespace {

// The current row of a statement.
class StatementRow final : public ResultRow {
public:
    explicit StatementRow(sqlite3_stmt *stmt) : stmt_(stmt) {}
    // The comparison is case-sensitive and the first match wins when two columns share a name; -1
    // means no such column.
    int indexOf(const QString &name) const override {
        const QByteArray utf8 = name.toUtf8();
        for (int i = 0, n = sqlite3_column_count(stmt_); i < n; ++i)
            if (std::strcmp(sqlite3_column_name(stmt_, i), utf8.constData()) == 0) return i;
        return -1;
    }
    bool isNull(int i) const override { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
    qint64 integer(int i) const override { return sqlite3_column_int64(stmt_, i); }
    QString text(int i) const override {
        // The text is fetched before its length because the fetch may convert the value, and
        // sqlite3_column_bytes() must measure the converted form. A NULL column gives a null
        // pointer with length 0, hence a null QString.
        auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i));
    }
    // Chooses by the type stored in this row, not by the column's declared type, so one column can
    // give different alternatives from row to row.
    SqlValue value(int i) const override {
        switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(stmt_, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt_, i);
        case SQLITE_TEXT: {
            auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i));
            return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i));
        }
        case SQLITE_BLOB: {
            auto *data = static_cast<const char *>(sqlite3_column_blob(stmt_, i));
            return QByteArray(data, sqlite3_column_bytes(stmt_, i));
        }
        default:
            return SqlValue();
        }
    }

private:
    sqlite3_stmt *stmt_;
};

} // namespace

SqliteConnection::~SqliteConnection() { close(); }

void SqliteConnection::open(const QString &path) {
    // Reopening first releases the previous handle and its statements.
    close();
    sqlite3 *handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It carries the detailed
        // error, so message and code are read before it is closed; without a handle only rc is
        // left to describe the failure.
        const QString message =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = handle ? sqlite3_extended_errcode(handle) : rc;
        sqlite3_close(handle);
        throw SqliteError(code, message + QStringLiteral(" (") + path + QLatin1Char(')'));
    }
    db_ = handle;
    sqlite3_extended_result_codes(db_, 1);
    // The hooks keep this pointer, so the object must stay at its address while the connection is
    // open.
    sqlite3_update_hook(db_, &SqliteConnection::onUpdate, this);
    sqlite3_commit_hook(db_, &SqliteConnection::onCommit, this);
    sqlite3_rollback_hook(db_, &SqliteConnection::onRollback, this);
    executeScript(QStringLiteral("PRAGMA cache_size = %1;").arg(kCacheKibibytes));
}

void SqliteConnection::close() {
    if (!db_) return;
    // Statements are finalized before their connection is closed. Committed tables not yet taken,
    // and the sequence number, survive closing.
    clearCache();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    statementTables_.clear();
    pendingTables_.clear();
}

void SqliteConnection::clearCache() {
    for (auto *stmt : std::as_const(cache_)) sqlite3_finalize(stmt);
    cache_.clear();
    lastSql_.clear();
    lastStatement_ = nullptr;
}

void SqliteConnection::fail(const QString &sql, int offset) const {
    throw SqliteError(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), sql, offset);
}

sqlite3_stmt *SqliteConnection::prepare(const QString &sql) {
    if (!db_) throw SqliteError(SQLITE_MISUSE, QStringLiteral("the connection is not open"), sql);
    // A batch repeats the same shared text: skip the lookup.
    if (lastStatement_ && sql.constData() == lastSql_.constData() && sql.size() == lastSql_.size())
        return lastStatement_;
    // A missing key gives a null pointer, which means the text has still to be compiled.
    sqlite3_stmt *stmt = cache_.value(sql);
    if (!stmt) {
        const QByteArray utf8 = sql.toUtf8();
        const int rc =
            sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK) fail(sql, sqlite3_error_offset(db_));
        // Text holding only blanks or comments compiles without error but yields no statement.
        if (!stmt) throw SqliteError(SQLITE_MISUSE, QStringLiteral("empty statement"), sql);
        // The cache is emptied whole, not entry by entry: with 64 texts held, a 65th leaves just
        // itself. The new statement is inserted afterwards, so it escapes the clearing.
        if (cache_.size() >= kCacheLimit) clearCache();
        cache_.insert(sql, stmt);
    }
    // Holding a copy keeps the shared text buffer alive, so its address cannot be reused by
    // different SQL and fool the pointer comparison above.
    lastSql_ = sql;
    lastStatement_ = stmt;
    return stmt;
}

void SqliteConnection::executeScript(const QString &sql) {
    if (!db_) throw SqliteError(SQLITE_MISUSE, QStringLiteral("the connection is not open"), sql);
    statementTables_.clear();
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        statementTables_.clear();
        fail(sql, sqlite3_error_offset(db_));
    }
    for (const auto &t : statementTables_) addTable(pendingTables_, t.c_str());
    statementTables_.clear();
}

qint64 SqliteConnection::execute(const SqlCommand &command) {
    statementTables_.clear();
    Statement statement(*this, command);
    // Rows, such as those of a RETURNING clause, are discarded, but stepping must reach the end
    // for the statement to complete.
    while (statement.step()) {
    }
    // Inside a transaction the touched tables wait here for COMMIT. Outside one, the commit hook
    // has already run during the last step and emptied the statement's set, so nothing is carried
    // over.
    for (const auto &t : statementTables_) addTable(pendingTables_, t.c_str());
    statementTables_.clear();
    return sqlite3_changes64(db_);
}

void SqliteConnection::query(const SqlCommand &command, const std::function<void(const ResultRow &)> &onRow) {
    statementTables_.clear();
    Statement statement(*this, command);
    // One row object serves the whole loop: it reads whatever row the statement is on, so onRow
    // must copy what it wants to keep.
    const StatementRow row(statement.handle());
    while (statement.step()) onRow(row);
    for (const auto &t : statementTables_) addTable(pendingTables_, t.c_str());
    statementTables_.clear();
}

// Answers 0 when there is no row. std::get throws std::bad_variant_access if the first value is
// not an integer, NULL included.
qint64 SqliteConnection::queryInteger(const QString &sql) {
    qint64 value = 0;
    bool first = true;
    query({sql, {}}, [&](const ResultRow &row) {
        if (first) value = std::get<qint64>(row.value(0));
        first = false;
    });
    return value;
}

qint64 SqliteConnection::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

// SQLite turns autocommit off between BEGIN and the matching COMMIT or ROLLBACK.
bool SqliteConnection::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// Commits gathered between two calls share one number: if one changes a and the next b, the call
// answers both and the sequence grows by 1. An empty answer leaves it unchanged.
QSet<QString> SqliteConnection::takeCommittedChanges() {
    if (committedTables_.isEmpty()) return {};
    ++sequence_;
    return std::exchange(committedTables_, {});
}

// Called for every changed row, so an update of 1000 rows in one table still leaves a single
// entry.
void SqliteConnection::addTable(std::vector<std::string> &set, const char *table) {
    for (const auto &t : set)
        if (t == table) return;
    set.emplace_back(table);
}

void SqliteConnection::onUpdate(void *self, int, const char *database, const char *table, long long) {
    // Changes in temporary or attached databases are not tracked.
    if (std::strcmp(database, "main") != 0) return;
    addTable(static_cast<SqliteConnection *>(self)->statementTables_, table);
}

int SqliteConnection::onCommit(void *self) {
    auto *c = static_cast<SqliteConnection *>(self);
    // Both sets are needed: a statement that commits by itself still has its tables in
    // statementTables_ at this point, while earlier statements of a transaction have theirs in
    // pendingTables_.
    for (const auto *set : {&c->pendingTables_, &c->statementTables_})
        for (const auto &t : *set) c->committedTables_.insert(QString::fromStdString(t));
    c->pendingTables_.clear();
    c->statementTables_.clear();
    // Zero lets the commit proceed; any other value would turn it into a rollback.
    return 0;
}

void SqliteConnection::onRollback(void *self) {
    auto *c = static_cast<SqliteConnection *>(self);
    c->pendingTables_.clear();
    c->statementTables_.clear();
}

} // namespace db
