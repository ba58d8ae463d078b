#pragma once

// The quotes the "Presupuestos" section and a quote's detail show. Kept for the run until a
// write invalidates them; reset with the session.

#include "core/network/paginated_response.h"
#include "core/state/state.h"
#include "models/presupuesto_model.h"

namespace presupuestos_controller {

// The first page of quotes.
extern const state::FutureProvider<PaginatedResponse<PresupuestoModel>> presupuestosListProvider;
// One quote by id.
extern const state::FutureProviderFamily<PresupuestoModel, QString> presupuestoDetailProvider;

} // namespace presupuestos_controller
