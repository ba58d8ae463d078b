#pragma once

#include "core/state/state.h"
#include "services/proveedores_repository.h"

#include <memory>

namespace proveedores_providers {
// One ProveedoresApiService and ProveedoresRepository over the shared client.
extern const state::Provider<std::shared_ptr<ProveedoresRepository>> proveedoresRepositoryProvider;
} // namespace proveedores_providers
