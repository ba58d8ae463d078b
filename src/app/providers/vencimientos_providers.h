#pragma once

// Providers of expirations, absentees and the member spreadsheet import and export.

#include "core/state/state.h"
#include "services/vencimientos_repository.h"

#include <memory>

namespace vencimientos_providers {

// The list of one expiration state ("por_vencer" or "vencidos") with the counts of both;
// released when nothing watches it. A failed request leaves it failed.
extern const state::FutureProviderFamily<VencimientosModel, QString> vencimientosProvider;

// Over the shared client (watched).
extern const state::Provider<std::shared_ptr<VencimientosRepository>> vencimientosRepositoryProvider;
// The members absent for a number of days; released when nothing watches it.
extern const state::FutureProviderFamily<AusentesModel, int> ausentesProvider;
// Whether the business's WhatsApp is connected; released when nothing watches it.
extern const state::FutureProvider<bool> whatsappConectadoProvider;

} // namespace vencimientos_providers
