#pragma once

// The customers repository of the run.

#include "core/state/state.h"
#include "services/clientes_repository.h"

#include <memory>

namespace clientes_providers {

// One ClientesRepository over the shared client, a SecureStorageService and the local
// database; made again when the client or the database provider is.
extern const state::Provider<std::shared_ptr<ClientesRepository>> clientesRepositoryProvider;

} // namespace clientes_providers
