#pragma once

// Providers of the sign-in: the shared ApiClient of the run, the sign-in repository, the
// pending business choice and the browser sign-in.

#include "controllers/pending_tenant_selection_notifier.h"
#include "core/network/api_client.h"
#include "core/state/state.h"

#include <memory>

class AuthRepository;
class GoogleAuthService;

namespace auth_providers {

// Made on first use (reading the API root setting then) and kept for the whole run.
inline const state::Provider<std::shared_ptr<ApiClient>> apiClientProvider{
    [](state::Ref) { return std::make_shared<ApiClient>(); }};

// One AuthApiService and AuthRepository over the shared client.
extern const state::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

// The business choice waiting for the user; none at first.
inline const state::NotifierProvider<PendingTenantSelectionNotifier> pendingTenantSelectionProvider;

extern const state::Provider<std::shared_ptr<GoogleAuthService>> googleAuthServiceProvider;

} // namespace auth_providers
