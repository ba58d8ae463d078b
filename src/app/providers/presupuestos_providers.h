#pragma once

#include "core/state/state.h"
#include "services/presupuestos_repository.h"

#include <memory>

namespace presupuestos_providers {
// One PresupuestosApiService and PresupuestosRepository over the shared client.
extern const state::Provider<std::shared_ptr<PresupuestosRepository>> presupuestosRepositoryProvider;
} // namespace presupuestos_providers
