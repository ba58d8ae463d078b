/*
 * Opens a SQLite file directly through the C API, so tests can prepare it and check what was
 * written. `rows` turns results into text and the single-value and table queries build on it,
 * while `changeCounter` reads the file's bytes without a connection.
 */
#include "temp_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <stdexcept>

namespace test {

RawSqliteFile::RawSqliteFile(const QString &path) {
    // sqlite3_open creates a missing file but not its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open the file");
}

RawSqliteFile::~RawSqliteFile() { sqlite3_close(db_); }

void RawSqliteFile::exec(const QString &sql) {
    char *error = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied first, because sqlite3_free releases the message.
        const std::string text = error ? error : "error";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

QStringList RawSqliteFile::rows(const QString &sql) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    QStringList out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            // The type is asked before the text, since reading a value as text may convert it. A
            // row of 1, NULL and 'a' becomes "1|NULL|a".
            columns << (sqlite3_column_type(stmt, i) == SQLITE_NULL
                            ? QStringLiteral("NULL")
                            : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i))));
        }
        out << columns.join(QLatin1Char('|'));
    }
    sqlite3_finalize(stmt);
    return out;
}

// No row, or a first row that is not a number, gives 0.
qint64 RawSqliteFile::integer(const QString &sql) { return rows(sql).value(0).toLongLong(); }

QStringList RawSqliteFile::tables() {
    return rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                               "ORDER BY name;"));
}

quint32 RawSqliteFile::changeCounter(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray header = f.read(28);
    if (header.size() < 28) return 0;
    // The counter is big-endian at offset 24: bytes 0, 0, 1, 2 give 258. The quint8 casts stop
    // bytes from 0x80 up from being sign-extended.
    return (quint32(quint8(header[24])) << 24) | (quint32(quint8(header[25])) << 16) |
           (quint32(quint8(header[26])) << 8) | quint32(quint8(header[27]));
}

} // namespace test
