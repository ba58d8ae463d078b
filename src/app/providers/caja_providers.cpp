/*
 * Builds the cash-register repository from its API service, a storage service and the local
 * database.
 */
#include "providers/caja_providers.h"

#include "providers/auth_providers.h"
#include "providers/sync_providers.h"

namespace caja_providers {

namespace {

// The client and the database are watched, so they are shared with other providers; the API and
// storage services are new for each repository.
std::shared_ptr<CajaRepository> makeCajaRepository(state::Ref ref) {
    auto api = std::make_shared<CajaApiService>(ref.watch(auth_providers::apiClientProvider));
    return std::make_shared<CajaRepository>(std::move(api), std::make_shared<SecureStorageService>(),
                                            ref.watch(sync_providers::appDatabaseProvider));
}

} // namespace

const state::Provider<std::shared_ptr<CajaRepository>> cajaRepositoryProvider{
    makeCajaRepository, {.name = QStringLiteral("cajaRepositoryProvider")}};

} // namespace caja_providers
