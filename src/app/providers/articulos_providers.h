#pragma once

#include "core/state/state.h"
#include "services/articulos_repository.h"

namespace articulos_providers {
// The one ArticulosRepository, over the shared client and the local database; made again when
// either of them is.
extern const state::Provider<std::shared_ptr<ArticulosRepository>> articulosRepositoryProvider;
} // namespace articulos_providers
