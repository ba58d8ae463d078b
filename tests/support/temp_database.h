#pragma once

// Real database files in temporary directories, and direct access to them with the sqlite3 C
// API for setting files up and checking what was written.

#include "core/offline/db/database.h"

#include <QStringList>
#include <QTemporaryDir>

struct sqlite3;

namespace test {

// A database file path inside a fresh temporary directory (its folder does not exist yet).
struct TempDatabaseFile {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("data/tornelo.sqlite")); }
    db::LazyConnection connection() const {
        return {[p = path()] { return p; }};
    }
};

class RawSqliteFile {
public:
    explicit RawSqliteFile(const QString &path); // creates the file and its folder when missing
    ~RawSqliteFile();
    RawSqliteFile(const RawSqliteFile &) = delete;
    RawSqliteFile &operator=(const RawSqliteFile &) = delete;

    void exec(const QString &sql);
    // Every row, its columns joined with "|", NULL written as NULL.
    QStringList rows(const QString &sql);
    qint64 integer(const QString &sql);
    QStringList tables(); // user tables, by name
    int userVersion() { return int(integer(QStringLiteral("PRAGMA user_version;"))); }

    // The file change counter of the header: it moves with every write transaction.
    static quint32 changeCounter(const QString &path);

private:
    sqlite3 *db_ = nullptr;
};

} // namespace test
