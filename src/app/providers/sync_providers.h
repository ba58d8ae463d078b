#pragma once

// Providers of the offline store and synchronisation.

#include "core/offline/app_database.h"
#include "core/offline/operacion_rechazada.h"
#include "core/state/state.h"

#include <memory>
#include <vector>

class ConnectivityService;
class SyncService;

namespace sync_providers {

namespace detail {
// The signed-in business as the name of its database's directory; none while nobody is
// signed in. The provider that calls it follows the session.
std::optional<QString> negocioDeLaSesion(state::Ref &ref);
std::shared_ptr<AppDatabase> makeAppDatabase(state::Ref ref);
std::shared_ptr<SyncService> makeSyncService(state::Ref ref);
std::shared_ptr<ConnectivityService> makeConnectivityService(state::Ref ref);
async::Stream<qint64> operacionesPendientesCount(state::Ref ref);
async::Stream<std::vector<OperacionRechazada>> operacionesRechazadas(state::Ref ref);
async::Stream<std::vector<OperacionRechazada>> operacionesTrabadas(state::Ref ref);
} // namespace detail

// The local database of the signed-in business (one file per business): made on first read,
// shared by every user, made again for another business when the session changes (the
// previous one is closed then) and closed when the container is disposed. While nobody is
// signed in it opens no file and every statement fails with app_database::SinSesionError.
// Users never close it; they watch it, so they follow the session too.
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
// state shows at once. Kept for the session.
inline const state::StreamProvider<qint64> operacionesPendientesCountProvider{
    detail::operacionesPendientesCount,
    {.name = QStringLiteral("operacionesPendientesCountProvider"), .sessionScoped = true}};

// The queued operations the service refused ("fallida"), in queue order, live. They stay in the
// queue for good; the indicator counts and lists them. Kept for the session.
inline const state::StreamProvider<std::vector<OperacionRechazada>> operacionesRechazadasProvider{
    detail::operacionesRechazadas, {.name = QStringLiteral("operacionesRechazadasProvider"), .sessionScoped = true}};

// The pending operations the service has turned away for now (5xx, 408, 429) in several passes
// in a row (operacion_rechazada::kIntentosParaTrabada), in queue order, live: the queue is
// stuck behind the first. Kept for the session.
inline const state::StreamProvider<std::vector<OperacionRechazada>> operacionesTrabadasProvider{
    detail::operacionesTrabadas, {.name = QStringLiteral("operacionesTrabadasProvider"), .sessionScoped = true}};

} // namespace sync_providers
