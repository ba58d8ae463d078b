#include "providers/sync_providers.h"

#include "controllers/auth_controller.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/database_location.h"
#include "core/offline/sync_service.h"
#include "core/platform/platform.h"
#include "providers/auth_providers.h"

namespace sync_providers::detail {

std::optional<QString> negocioDeLaSesion(state::Ref &ref) {
    using AuthState = state::AsyncValue<std::optional<UserModel>>;
    return ref.watch(auth_controller::authControllerProvider.select([](const AuthState &s) -> std::optional<QString> {
        const auto *user = s.valueOrNull();
        if (!user || !*user) return std::nullopt;
        return database_location::claveDeNegocio(**user);
    }));
}

std::shared_ptr<AppDatabase> makeAppDatabase(state::Ref ref) {
    const std::optional<QString> negocio = negocioDeLaSesion(ref);
    auto database = std::make_shared<AppDatabase>(negocio ? app_database::openConnection(*negocio)
                                                          : app_database::sinSesion());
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

async::Stream<std::vector<OperacionRechazada>> operacionesRechazadas(state::Ref ref) {
    auto db = ref.watch(appDatabaseProvider);
    const auto &t = db->operacionesPendientes;
    return db->select(t)
        .where(t.estado.equals(QStringLiteral("fallida")))
        .orderBy({t.id.asc()})
        .watch()
        .map([](const std::vector<OperacionesPendiente> &rows) {
            std::vector<OperacionRechazada> out;
            out.reserve(rows.size());
            for (const auto &row : rows)
                out.push_back({row.tipoOperacion, row.ocurridaEn, row.ultimoError.value_or(QString())});
            return out;
        });
}

} // namespace sync_providers::detail
