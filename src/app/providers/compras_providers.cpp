/*
 * Builds the purchases repository from an API service over the shared client and its own storage
 * service. No local database is involved.
 */
#include "providers/compras_providers.h"

#include "providers/auth_providers.h"

namespace compras_providers {
const state::Provider<std::shared_ptr<ComprasRepository>> comprasRepositoryProvider{
    [](state::Ref ref) {
        return std::make_shared<ComprasRepository>(
            std::make_shared<ComprasApiService>(ref.watch(auth_providers::apiClientProvider)),
            std::make_shared<SecureStorageService>());
    },
    {.name = QStringLiteral("comprasRepositoryProvider")}};
} // namespace compras_providers
