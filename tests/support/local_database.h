#pragma once

// The local database of a test: sync_providers::appDatabaseProvider over a file in a temporary
// directory of the test's own, closed with the container.

#include "temp_database.h"

#include "providers/sync_providers.h"

namespace test {

inline state::Override localDatabaseOverride(const TempDatabaseFile &file) {
    return sync_providers::appDatabaseProvider.overrideWith([connection = file.connection()](state::Ref ref) {
        auto database = std::make_shared<AppDatabase>(connection);
        ref.onDispose([database] { database->close(); });
        return database;
    });
}

} // namespace test
