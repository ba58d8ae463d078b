#pragma once

#include "core/state/state.h"
#include "services/compras_repository.h"

#include <memory>

namespace compras_providers {
// One ComprasApiService and ComprasRepository over the shared client.
extern const state::Provider<std::shared_ptr<ComprasRepository>> comprasRepositoryProvider;
} // namespace compras_providers
