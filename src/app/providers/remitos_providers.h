#pragma once

#include "core/state/state.h"
#include "services/remitos_repository.h"

#include <memory>

namespace remitos_providers {
// One RemitosApiService and RemitosRepository over the shared client.
extern const state::Provider<std::shared_ptr<RemitosRepository>> remitosRepositoryProvider;
} // namespace remitos_providers
