#include "providers/sync_providers.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/sync_service.h"
#include "core/platform/platform.h"
#include "providers/auth_providers.h"

namespace sync_providers::detail {

std::shared_ptr<AppDatabase> makeAppDatabase(state::Ref ref) {
    auto database = std::make_shared<AppDatabase>(app_database::openConnection());
    ref.onDispose([database] { database->close(); });
    return database;
}

std::shared_ptr<SyncService> makeSyncService(state::Ref ref) {
    return std::make_shared<SyncService>(ref.watch(appDatabaseProvider), ref.watch(auth_providers::apiClientProvider));
}

std::shared_ptr<ConnectivityService> makeConnectivityService(state::Ref) {
    auto monitor = platform::services().connectivity;
    platform::require(monitor, "connectivity");
    return std::make_shared<ConnectivityService>(std::move(monitor));
}

async::Stream<qint64> operacionesPendientesCount(state::Ref ref) {
    auto db = ref.watch(appDatabaseProvider);
    const auto &t = db->operacionesPendientes;
    return db->select(t)
        .where(t.estado.equals(QStringLiteral("pendiente")))
        .orderBy({t.id.asc()})
        .watch()
        .map([](const std::vector<OperacionesPendiente> &rows) { return qint64(rows.size()); });
}

} // namespace sync_providers::detail
