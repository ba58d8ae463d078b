#pragma once

// Electronic invoicing: the repository, the business's status and its configuration. Both
// records are read once per session (they are reset on sign-in, sign-out and a change of
// business) and kept until the set-up screen invalidates them.

#include "core/state/state.h"
#include "services/arca_repository.h"

#include <memory>
#include <optional>

namespace arca_providers {

// One ArcaRepository over the shared client.
extern const state::Provider<std::shared_ptr<ArcaRepository>> arcaRepositoryProvider;

// Never an error: any failure (no answer, an error answer, a malformed one) gives the inactive
// status, which hides invoicing everywhere.
extern const state::FutureProvider<ArcaEstado> arcaEstadoProvider;

// None when invoicing was never set up; a failure leaves the provider in error.
extern const state::FutureProvider<std::optional<ArcaConfiguracionModel>> arcaConfiguracionProvider;

} // namespace arca_providers
