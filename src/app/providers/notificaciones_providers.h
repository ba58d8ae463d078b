#pragma once

// The notices of the signed-in business: read when first watched, again when the user or the
// business changes and whenever someone invalidates them (a recorded sale, a refresh, the
// bell's polling). The missing-stock report.

#include "core/state/state.h"
#include "services/notificaciones_repository.h"

#include <memory>

namespace notificaciones_providers {

// One NotificacionesRepository over the shared client.
extern const state::Provider<std::shared_ptr<NotificacionesRepository>> notificacionesRepositoryProvider;

// Read again when the signed-in user's id or the business's name changes (not on other changes
// of the user) and when invalidated. Never an error: any failure (no answer, an error answer,
// a body that does not read) gives the empty model (total 0, no notices) marked
// `lecturaFallida`. Nobody signed in: the empty model without a request.
extern const state::FutureProvider<NotificacionesModel> notificacionesProvider;

// The report of GET "/articulos/stock-bajo"; released when nothing watches it, so each opening
// of the missing-stock screen asks for it anew. A failed request or a malformed answer leaves
// it in error.
extern const state::FutureProvider<FaltantesModel> faltantesProvider;

} // namespace notificaciones_providers
