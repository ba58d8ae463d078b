#pragma once

#include "core/state/state.h"
#include "services/tenant_repository.h"

namespace tenant_providers {
// One TenantRepository over the shared client, kept for the run.
extern const state::Provider<std::shared_ptr<TenantRepository>> tenantRepositoryProvider;
} // namespace tenant_providers
