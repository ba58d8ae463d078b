#pragma once

// The delivery notes the "Remitos" section and a note's detail show. Kept for the run until
// invalidated; reset with the session.

#include "core/network/paginated_response.h"
#include "core/state/state.h"
#include "models/remito_model.h"

namespace remitos_controller {

extern const state::FutureProvider<PaginatedResponse<RemitoModel>> remitosListProvider;
extern const state::FutureProviderFamily<RemitoModel, QString> remitoDetailProvider;

} // namespace remitos_controller
