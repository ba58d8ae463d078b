/*
 * Assembles the quotes repository from an API service on the shared client and a secure storage
 * service of its own; a replaced client rebuilds all three.
 */
#include "providers/presupuestos_providers.h"

#include "providers/auth_providers.h"

namespace presupuestos_providers {
const state::Provider<std::shared_ptr<PresupuestosRepository>> presupuestosRepositoryProvider{
    [](state::Ref ref) {
        return std::make_shared<PresupuestosRepository>(
            std::make_shared<PresupuestosApiService>(ref.watch(auth_providers::apiClientProvider)),
            std::make_shared<SecureStorageService>());
    },
    {.name = QStringLiteral("presupuestosRepositoryProvider")}};
} // namespace presupuestos_providers
