#pragma once

// Providers of plans and memberships: the repository, the active plans (for assigning), every
// plan (for the plans list) and a member's memberships. Reset with the session.

#include "core/state/state.h"
#include "services/servicios_repository.h"

#include <memory>
#include <vector>

namespace servicios_providers {

// Over the shared client (watched).
extern const state::Provider<std::shared_ptr<ServiciosRepository>> serviciosRepositoryProvider;

extern const state::FutureProvider<std::vector<ServicioModel>> serviciosActivosProvider;
extern const state::FutureProvider<std::vector<ServicioModel>> serviciosTodosProvider;
extern const state::FutureProviderFamily<std::vector<MembresiaModel>, QString> membresiasDeSocioProvider;

} // namespace servicios_providers
