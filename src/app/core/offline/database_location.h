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

// The stable identity of the signed-in user's business as a directory name: the hexadecimal
// SHA-256 of the "tenant" object's "id" when the user answer carries one, otherwise of the
// user id and the business name together.
QString claveDeNegocio(const UserModel &user);

// The database file of one business: <data directory>/negocios/<clave>/tornelo.sqlite.
// Throws LookupError.
QString databaseFile(const QString &claveNegocio);

// Once per process, before the first connection: makes the application's caches directory
// SQLite's directory for temporary files. When it cannot be found, every call throws that
// LookupError.
void setTemporaryDirectoryOnce();

} // namespace database_location
