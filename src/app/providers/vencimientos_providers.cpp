#include "providers/vencimientos_providers.h"

#include "providers/auth_providers.h"

namespace vencimientos_providers {

const state::Provider<std::shared_ptr<VencimientosRepository>> vencimientosRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<VencimientosRepository>(ref.watch(auth_providers::apiClientProvider));
}};

} // namespace vencimientos_providers
