#pragma once

// Providers of the offline store and synchronisation.

#include "core/offline/app_database.h"
#include "core/state/state.h"

#include <memory>

namespace sync_providers {

namespace detail {
std::shared_ptr<AppDatabase> makeAppDatabase(state::Ref ref);
}

// The one local database of the run: made on first read, shared by every user, closed when
// the container is disposed. Users never close it.
inline const state::Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider{
    detail::makeAppDatabase, {.name = QStringLiteral("appDatabaseProvider")}};

} // namespace sync_providers
