/*
 * Builds the offline side of the application for the business signed in: its local database, the
 * sync service and live views of the queued operations. Control runs down a chain of watches, from
 * the session's business key to the database and from there to the sync service and the queries,
 * so another business rebuilds them all. The connectivity service stands apart and depends on the
 * platform alone.
 */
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
    // Only the business key is watched, so a change of user data that leaves it equal does not
    // close and reopen the database.
    return ref.watch(auth_controller::authControllerProvider.select([](const AuthState &s) -> std::optional<QString> {
        const auto *user = s.valueOrNull();
        if (!user || !*user) return std::nullopt;
        return database_location::claveDeNegocio(**user);
    }));
}

std::shared_ptr<AppDatabase> makeAppDatabase(state::Ref ref) {
    const std::optional<QString> negocio = negocioDeLaSesion(ref);
    // Read, not watched: only where the files were kept before, for their first opening.
    std::optional<QString> anterior;
    const auto sesion = ref.read(auth_controller::authControllerProvider);
    if (const auto *user = sesion.valueOrNull(); user && *user) anterior = database_location::claveAnterior(**user);
    auto database = std::make_shared<AppDatabase>(negocio ? app_database::openConnection(*negocio, anterior)
                                                          : app_database::sinSesion());
    // Runs when the provider is rebuilt or disposed, so a switch of business closes the database
    // of the one before.
    ref.onDispose([database] { database->close(); });
    return database;
}

std::shared_ptr<SyncService> makeSyncService(state::Ref ref) {
    return std::make_shared<SyncService>(ref.watch(appDatabaseProvider), ref.watch(auth_providers::apiClientProvider));
}

std::shared_ptr<ConnectivityService> makeConnectivityService(state::Ref) {
    auto monitor = platform::services().connectivity;
    // Checked before the move below, which gives the monitor away.
    platform::require(monitor, "connectivity");
    return std::make_shared<ConnectivityService>(std::move(monitor));
}

async::Stream<qint64> operacionesPendientesCount(state::Ref ref) {
    auto db = ref.watch(appDatabaseProvider);
    const auto &t = db->operacionesPendientes;
    // The count follows the table as it changes; three rows still pending give 3. Rows that
    // operacionesTrabadas lists are counted too, being pending as well.
    return db->select(t)
        .where(t.estado.equals(QStringLiteral("pendiente")))
        .orderBy({t.id.asc()})
        .watch()
        .map([](const std::vector<OperacionesPendiente> &rows) { return qint64(rows.size()); });
}

namespace {
// Rows keep their order, and a missing error text becomes an empty string.
std::vector<OperacionRechazada> comoRechazadas(const std::vector<OperacionesPendiente> &rows) {
    std::vector<OperacionRechazada> out;
    out.reserve(rows.size());
    for (const auto &row : rows)
        out.push_back({row.tipoOperacion, row.ocurridaEn, row.ultimoError.value_or(QString()), row.intentos});
    return out;
}
} // namespace

async::Stream<std::vector<OperacionRechazada>> operacionesRechazadas(state::Ref ref) {
    auto db = ref.watch(appDatabaseProvider);
    const auto &t = db->operacionesPendientes;
    // A row holds one estado, so none of these is in the pending count or among the stuck ones.
    return db->select(t)
        .where(t.estado.equals(QStringLiteral("fallida")))
        .orderBy({t.id.asc()})
        .watch()
        .map(comoRechazadas);
}

async::Stream<std::vector<OperacionRechazada>> operacionesTrabadas(state::Ref ref) {
    auto db = ref.watch(appDatabaseProvider);
    const auto &t = db->operacionesPendientes;
    // The bound is inclusive: a pending row with exactly kIntentosParaTrabada attempts is already
    // listed.
    return db->select(t)
        .where(t.estado.equals(QStringLiteral("pendiente")) &&
               t.intentos.greaterOrEqual(operacion_rechazada::kIntentosParaTrabada))
        .orderBy({t.id.asc()})
        .watch()
        .map(comoRechazadas);
}

} // namespace sync_providers::detail
