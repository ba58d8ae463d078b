#pragma once

// Providers of the sign-in: the one shared ApiClient of the run.

#include "core/network/api_client.h"
#include "core/state/state.h"

#include <memory>

namespace auth_providers {

// Made on first use (reading the API root setting then) and kept for the whole run.
inline const state::Provider<std::shared_ptr<ApiClient>> apiClientProvider{
    [](state::Ref) { return std::make_shared<ApiClient>(); }};

} // namespace auth_providers
