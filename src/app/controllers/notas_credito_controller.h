#pragma once

// The credit notes the sale detail, the credit-note form and the "Notas de crédito" section
// show. Kept for the run until invalidated; reset with the session.

#include "core/network/paginated_response.h"
#include "core/state/state.h"
#include "models/nota_credito_model.h"

#include <vector>

namespace notas_credito_controller {

// The notes of one sale, by sale id.
extern const state::FutureProviderFamily<std::vector<NotaCreditoModel>, QString> notasCreditoPorVentaProvider;
// The first page of every note.
extern const state::FutureProvider<PaginatedResponse<NotaCreditoModel>> notasCreditoListProvider;

} // namespace notas_credito_controller
