/*
 * Creates the credit notes repository and the API service beneath it; since the client is watched,
 * a new client brings a new pair.
 */
#include "providers/notas_credito_providers.h"

#include "providers/auth_providers.h"

namespace notas_credito_providers {
const state::Provider<std::shared_ptr<NotasCreditoRepository>> notasCreditoRepositoryProvider{
    [](state::Ref ref) {
        return std::make_shared<NotasCreditoRepository>(
            std::make_shared<NotasCreditoApiService>(ref.watch(auth_providers::apiClientProvider)));
    },
    {.name = QStringLiteral("notasCreditoRepositoryProvider")}};
} // namespace notas_credito_providers
