#pragma once

// Providers of expirations, absentees and the member spreadsheet import and export.

#include "core/state/state.h"
#include "services/vencimientos_repository.h"

#include <memory>

namespace vencimientos_providers {

// Over the shared client (watched).
extern const state::Provider<std::shared_ptr<VencimientosRepository>> vencimientosRepositoryProvider;
// Whether the business's WhatsApp is connected; released when nothing watches it.
extern const state::FutureProvider<bool> whatsappConectadoProvider;

} // namespace vencimientos_providers
