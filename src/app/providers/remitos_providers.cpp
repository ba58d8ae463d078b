/*
 * Supplies the delivery notes repository with its two parts, an API service on the shared client
 * and secure storage, again whenever that client is replaced.
 */
#include "providers/remitos_providers.h"

#include "providers/auth_providers.h"

namespace remitos_providers {
const state::Provider<std::shared_ptr<RemitosRepository>> remitosRepositoryProvider{
    [](state::Ref ref) {
        return std::make_shared<RemitosRepository>(
            std::make_shared<RemitosApiService>(ref.watch(auth_providers::apiClientProvider)),
            std::make_shared<SecureStorageService>());
    },
    {.name = QStringLiteral("remitosRepositoryProvider")}};
} // namespace remitos_providers
