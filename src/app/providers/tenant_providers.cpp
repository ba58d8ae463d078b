/*
 * Wires the tenant repository to an API service over the shared client, which it watches for
 * replacement.
 */
#include "providers/tenant_providers.h"

#include "providers/auth_providers.h"

namespace tenant_providers {
const state::Provider<std::shared_ptr<TenantRepository>> tenantRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<TenantRepository>(
        std::make_shared<TenantApiService>(ref.watch(auth_providers::apiClientProvider)));
}};
} // namespace tenant_providers
