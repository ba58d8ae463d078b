#pragma once

#include "core/state/state.h"
#include "services/sesiones_pos_repository.h"

namespace sesiones_pos_providers {
// One SesionesPosApiService and SesionesPosRepository over the shared client, kept for the run.
extern const state::Provider<std::shared_ptr<SesionesPosRepository>> sesionesPosRepositoryProvider;
} // namespace sesiones_pos_providers
