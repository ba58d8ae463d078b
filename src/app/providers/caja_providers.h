#pragma once

// The cash-register repository of the run.

#include "core/state/state.h"
#include "services/caja_repository.h"

#include <memory>

namespace caja_providers {

// One CajaRepository over the shared client, a SecureStorageService and the local database;
// made again when the client or the database provider is.
extern const state::Provider<std::shared_ptr<CajaRepository>> cajaRepositoryProvider;

} // namespace caja_providers
