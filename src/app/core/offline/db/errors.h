#pragma once

// The failures of the local database layer. All derive from std::runtime_error, so
// async::describe gives their text.

#include <QString>

#include <stdexcept>
#include <vector>

namespace db {

// A failure reported by SQLite: its message, its extended result code and, for a statement
// that did not compile, the offset of the error in the statement text (-1 when unknown).
class SqliteError : public std::runtime_error {
public:
    SqliteError(int extendedCode, const QString &message, const QString &sql = {}, int offset = -1);
    int extendedCode() const { return extendedCode_; }
    int primaryCode() const { return extendedCode_ & 0xff; }
    const QString &message() const { return message_; }
    const QString &sql() const { return sql_; }
    int offset() const { return offset_; }

private:
    int extendedCode_;
    QString message_;
    QString sql_;
    int offset_;
};

// One column that a change set cannot write.
struct IntegrityFailure {
    enum class Kind { requiredMissing, nullInNonNullable };
    QString field; // the column's field name (lower camel case)
    Kind kind;
    bool operator==(const IntegrityFailure &) const = default;
};

// A change set that fails the integrity validation: nothing was written.
class InvalidDataError : public std::runtime_error {
public:
    InvalidDataError(const QString &changeSet, std::vector<IntegrityFailure> failures);
    const QString &changeSet() const { return changeSet_; }
    const std::vector<IntegrityFailure> &failures() const { return failures_; }

private:
    QString changeSet_;
    std::vector<IntegrityFailure> failures_;
};

// A read of a single row or none that found several rows.
class TooManyRowsError : public std::runtime_error {
public:
    explicit TooManyRowsError(qsizetype count);
};

// A NULL read from a column that is not nullable.
class UnexpectedNullError : public std::runtime_error {
public:
    explicit UnexpectedNullError(const QString &column);
};

// A statement issued after the database was closed.
class DatabaseClosedError : public std::runtime_error {
public:
    DatabaseClosedError();
};

} // namespace db
