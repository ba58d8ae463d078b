/*
 * Builds the articles repository from a new API service over the shared client and the local
 * database supplied by the sync providers.
 */
#include "providers/articulos_providers.h"

#include "providers/auth_providers.h"
#include "providers/sync_providers.h"

namespace articulos_providers {
const state::Provider<std::shared_ptr<ArticulosRepository>> articulosRepositoryProvider{[](state::Ref ref) {
    auto api = std::make_shared<ArticulosApiService>(ref.watch(auth_providers::apiClientProvider));
    return std::make_shared<ArticulosRepository>(std::move(api), ref.watch(sync_providers::appDatabaseProvider));
}};
} // namespace articulos_providers
