/*
 * Builds the customers repository from its API service, a storage service and the local database.
 */
#include "providers/clientes_providers.h"

#include "providers/auth_providers.h"
#include "providers/sync_providers.h"

namespace clientes_providers {

namespace {

// A rebuild makes new API and storage services but takes the client and the database from their
// providers, so those two stay shared.
std::shared_ptr<ClientesRepository> makeClientesRepository(state::Ref ref) {
    auto api = std::make_shared<ClientesApiService>(ref.watch(auth_providers::apiClientProvider));
    return std::make_shared<ClientesRepository>(std::move(api), std::make_shared<SecureStorageService>(),
                                                ref.watch(sync_providers::appDatabaseProvider));
}

} // namespace

const state::Provider<std::shared_ptr<ClientesRepository>> clientesRepositoryProvider{
    makeClientesRepository, {.name = QStringLiteral("clientesRepositoryProvider")}};

} // namespace clientes_providers
