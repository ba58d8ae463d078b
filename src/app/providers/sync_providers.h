#pragma once

// Providers of the offline store and synchronisation.

#include "core/offline/app_database.h"
#include "core/state/state.h"

#include <memory>

class ConnectivityService;
class SyncService;

namespace sync_providers {

namespace detail {
std::shared_ptr<AppDatabase> makeAppDatabase(state::Ref ref);
std::shared_ptr<SyncService> makeSyncService(state::Ref ref);
std::shared_ptr<ConnectivityService> makeConnectivityService(state::Ref ref);
async::Stream<qint64> operacionesPendientesCount(state::Ref ref);
} // namespace detail

// The one local database of the run: made on first read, shared by every user, closed when
// the container is disposed. Users never close it.
inline const state::Provider<std::shared_ptr<AppDatabase>> appDatabaseProvider{
    detail::makeAppDatabase, {.name = QStringLiteral("appDatabaseProvider")}};

// The synchronisation engine over the shared client and the database; made again when either
// of them is.
inline const state::Provider<std::shared_ptr<SyncService>> syncServiceProvider{
    detail::makeSyncService, {.name = QStringLiteral("syncServiceProvider")}};

// Connectivity of the computer, from the platform's monitor.
inline const state::Provider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider{
    detail::makeConnectivityService, {.name = QStringLiteral("connectivityServiceProvider")}};

// The number of queued operations still "pendiente", live: every insert, delete or change of
// state shows at once. Kept for the whole run.
inline const state::StreamProvider<qint64> operacionesPendientesCountProvider{
    detail::operacionesPendientesCount, {.name = QStringLiteral("operacionesPendientesCountProvider")}};

} // namespace sync_providers
