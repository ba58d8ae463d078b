/*
 * Hands out the POS sessions repository with its API service, both rebuilt when the watched client
 * is replaced.
 */
#include "providers/sesiones_pos_providers.h"

#include "providers/auth_providers.h"

namespace sesiones_pos_providers {
const state::Provider<std::shared_ptr<SesionesPosRepository>> sesionesPosRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<SesionesPosRepository>(
        std::make_shared<SesionesPosApiService>(ref.watch(auth_providers::apiClientProvider)));
}};
} // namespace sesiones_pos_providers
