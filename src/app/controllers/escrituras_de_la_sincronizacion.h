#pragma once

// The replay of the offline queue is a write like the others: while a synchronisation run goes
// it counts as a write under way, and once it ends (or fails) what the operations it sent
// changed is read again through the map of writes, as when they were made online.
//   co_await escrituras_de_la_sincronizacion::sincronizar(servicio);   // throws as the run

#include "controllers/mapa_de_escrituras.h"
#include "core/async/tasks.h"
#include "core/offline/sync_service.h"

#include <memory>
#include <optional>

namespace escrituras_de_la_sincronizacion {

// The write of the map an operation of the queue is, with the records it touched; none for a
// kind the queue does not hold.
std::optional<mapa_de_escrituras::Hecha> escrituraDe(const OperacionReproducida &operacion);

async::Task<void> sincronizar(std::shared_ptr<SyncService> servicio);

} // namespace escrituras_de_la_sincronizacion
