/*
 * Builds the sign-in repository and the browser sign-in service. Their full types are included
 * here, as the header only declares them.
 */
#include "providers/auth_providers.h"

#include "services/auth_repository.h"
#include "services/google_auth_service.h"

namespace auth_providers {

const state::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider{[](state::Ref ref) {
    auto client = ref.watch(apiClientProvider);
    // The service and the repository get the same client, so both act on one ApiClient.
    return std::make_shared<AuthRepository>(std::make_shared<AuthApiService>(client), client);
}};

const state::Provider<std::shared_ptr<GoogleAuthService>> googleAuthServiceProvider{
    [](state::Ref) { return std::make_shared<GoogleAuthService>(); }};

} // namespace auth_providers
