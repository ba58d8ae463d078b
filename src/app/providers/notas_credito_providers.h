#pragma once

#include "core/state/state.h"
#include "services/notas_credito_repository.h"

#include <memory>

namespace notas_credito_providers {
// One NotasCreditoApiService and NotasCreditoRepository over the shared client.
extern const state::Provider<std::shared_ptr<NotasCreditoRepository>> notasCreditoRepositoryProvider;
} // namespace notas_credito_providers
