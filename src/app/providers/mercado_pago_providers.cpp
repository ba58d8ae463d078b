/*
 * Stacks the Mercado Pago repository on an API service using the shared client, and rebuilds both
 * when that client is replaced.
 */
#include "providers/mercado_pago_providers.h"

#include "providers/auth_providers.h"

namespace mercado_pago_providers {
const state::Provider<std::shared_ptr<MercadoPagoRepository>> mercadoPagoRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<MercadoPagoRepository>(
        std::make_shared<MercadoPagoApiService>(ref.watch(auth_providers::apiClientProvider)));
}};
} // namespace mercado_pago_providers
