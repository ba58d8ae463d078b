#pragma once

// Where the local database lives: "tornelo.sqlite" in the application's data directory, and
// SQLite's temporary files in the application's caches directory.

#include <QString>

#include <stdexcept>

namespace database_location {

inline constexpr auto kFileName = "tornelo.sqlite";

// A directory the system could not give.
class LookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application's data directory (QStandardPaths::AppDataLocation). Throws LookupError.
QString dataDirectory();

// The database file in the data directory. Throws LookupError.
QString databaseFile();

// Once per process, before the first connection: makes the application's caches directory
// SQLite's directory for temporary files. When it cannot be found, every call throws that
// LookupError.
void setTemporaryDirectoryOnce();

} // namespace database_location
