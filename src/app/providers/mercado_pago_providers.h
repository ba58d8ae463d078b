#pragma once

#include "core/state/state.h"
#include "services/mercado_pago_repository.h"

namespace mercado_pago_providers {
// One MercadoPagoApiService and MercadoPagoRepository over the shared client, kept for the run.
extern const state::Provider<std::shared_ptr<MercadoPagoRepository>> mercadoPagoRepositoryProvider;
} // namespace mercado_pago_providers
