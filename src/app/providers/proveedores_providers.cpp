/*
 * Gives the suppliers section its repository, made of an API service over the watched client plus
 * a new SecureStorageService, and makes it anew if the client changes.
 */
#include "providers/proveedores_providers.h"

#include "providers/auth_providers.h"

namespace proveedores_providers {
const state::Provider<std::shared_ptr<ProveedoresRepository>> proveedoresRepositoryProvider{
    [](state::Ref ref) {
        return std::make_shared<ProveedoresRepository>(
            std::make_shared<ProveedoresApiService>(ref.watch(auth_providers::apiClientProvider)),
            std::make_shared<SecureStorageService>());
    },
    {.name = QStringLiteral("proveedoresRepositoryProvider")}};
} // namespace proveedores_providers
