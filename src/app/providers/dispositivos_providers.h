#pragma once

// The register terminals: the repository and the list.

#include "core/state/state.h"
#include "services/dispositivos_repository.h"

#include <memory>
#include <vector>

namespace dispositivos_providers {

// One DispositivosApiService and DispositivosRepository over the shared client.
extern const state::Provider<std::shared_ptr<DispositivosRepository>> dispositivosRepositoryProvider;

// Every terminal as the service lists them; kept for the session. The terminals page
// invalidates it after each of its writes and on refresh.
extern const state::FutureProvider<std::vector<DispositivoModel>> dispositivosListProvider;

} // namespace dispositivos_providers
