#pragma once

// The purchases the "Compras" section and a purchase's detail show. Kept for the run until
// invalidated; reset with the session.

#include "core/network/paginated_response.h"
#include "core/state/state.h"
#include "models/compra_model.h"

namespace compras_controller {

// The first page of purchases.
extern const state::FutureProvider<PaginatedResponse<CompraModel>> comprasListProvider;
// One purchase, by id.
extern const state::FutureProviderFamily<CompraModel, QString> compraDetailProvider;

} // namespace compras_controller
