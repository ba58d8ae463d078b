/*
 * Composes the what() texts of the database exceptions. The longer ones come from helper functions
 * because the std::runtime_error base needs its finished text before the members exist.
 */
#include "core/offline/db/errors.h"

#include <QStringList>

namespace db {
namespace {

// The message goes in last, so a percent sign followed by a digit inside it is not taken for a
// placeholder.
std::string sqliteText(int code, const QString &message) {
    return QStringLiteral("SQLite error %1: %2").arg(code).arg(message).toStdString();
}

// Failures are joined with semicolons: fields a and b might give "a: required value missing; b:
// null in a column that is not nullable".
std::string invalidDataText(const QString &changeSet, const std::vector<IntegrityFailure> &failures) {
    QStringList parts;
    for (const auto &f : failures) {
        parts << f.field + QStringLiteral(": ") +
                     (f.kind == IntegrityFailure::Kind::requiredMissing
                          ? QStringLiteral("required value missing")
                          : QStringLiteral("null in a column that is not nullable"));
    }
    return QStringLiteral("Invalid data in %1: %2").arg(changeSet, parts.join(QStringLiteral("; "))).toStdString();
}

} // namespace

SqliteError::SqliteError(int extendedCode, const QString &message, const QString &sql, int offset)
    : std::runtime_error(sqliteText(extendedCode, message)), extendedCode_(extendedCode), message_(message), sql_(sql),
      offset_(offset) {}

// The base is initialized first, so the text is built from failures before the vector is moved
// into the member.
InvalidDataError::InvalidDataError(const QString &changeSet, std::vector<IntegrityFailure> failures)
    : std::runtime_error(invalidDataText(changeSet, failures)), changeSet_(changeSet), failures_(std::move(failures)) {}

TooManyRowsError::TooManyRowsError(qsizetype count)
    : std::runtime_error(QStringLiteral("Expected one row or none, got %1").arg(count).toStdString()) {}

UnexpectedNullError::UnexpectedNullError(const QString &column)
    : std::runtime_error(
          QStringLiteral("NULL read from the column %1, which is not nullable").arg(column).toStdString()) {}

DatabaseClosedError::DatabaseClosedError() : std::runtime_error("The local database is closed") {}

} // namespace db
