#pragma once

// Where the local database lives: one "tornelo.sqlite" per business, each in a directory of its
// own under the application's data directory, and SQLite's temporary files in the
// application's caches directory.

#include <QString>

#include <optional>
#include <stdexcept>

struct UserModel;

namespace database_location {

inline constexpr auto kFileName = "tornelo.sqlite";

// A directory the system could not give.
class LookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application's data directory (QStandardPaths::AppDataLocation). Throws LookupError.
QString dataDirectory();

// The stable identity of the signed-in user's business as a directory name, which no rename
// can change: the hexadecimal SHA-256 of the "tenant" object's "id" when the user answer
// carries one, else of the business chosen at sign-in, else of the user id (a user of one
// business).
QString claveDeNegocio(const UserModel &user);
// The identity files were kept under before, when the answer had no tenant id (the user id and
// the business name together); none when it has one.
std::optional<QString> claveAnterior(const UserModel &user);
// Once the business's directory is first made: a directory of `claveAnterior` (same parent) is
// moved to `clave`, with its database and pending operations. Nothing when `clave` exists.
void adoptarDirectorioAnterior(const QString &clave, const std::optional<QString> &claveAnterior);

// The database file of one business: <data directory>/negocios/<clave>/tornelo.sqlite.
// Throws LookupError.
QString databaseFile(const QString &claveNegocio);

// Once per process, before the first connection: makes the application's caches directory
// SQLite's directory for temporary files. When it cannot be found, every call throws that
// LookupError.
void setTemporaryDirectoryOnce();

} // namespace database_location
