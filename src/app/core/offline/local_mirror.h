#pragma once

// Write-through of the service's answers to the local tables: after a successful online read
// or write, a repository hands the records of the answer to the helper of their table, so the
// local copy is never older than the last answer seen.
//
//   const Json body = co_await api_->abrir(...);
//   CajaModel caja = CajaModel::fromJson(body);          // the answer is read first
//   local_mirror::guardarCajaDeEsteEquipo(*database_, body, deviceId);
//
// Each record is mapped by the pull's rules (sync_mapping) and stored whole with
// pendiente_sync false; a row pending locally is left as it is, as the pull leaves it. Each
// call queues one transaction on the database worker and returns at once: later statements of
// the same database run after it. A record that does not map (a key the local row needs is
// missing, say) is skipped; a database failure is logged. Neither reaches the caller, whose
// write the service already holds.

#include "core/json/json.h"

#include <QString>

class AppDatabase;

namespace local_mirror {

// `registros`: one record (an object) or a list of them.
void guardarArticulos(AppDatabase &db, Json registros);
void guardarClientes(AppDatabase &db, Json registros);
void guardarCajas(AppDatabase &db, Json registros);
// A period of this device: without "device_id" in the record, it is `deviceId`.
void guardarCajaDeEsteEquipo(AppDatabase &db, Json registro, const QString &deviceId);
// Movements of kind "venta" belong to sales and are not stored.
void guardarCajaMovimientos(AppDatabase &db, Json registros);
// Sales and the lines in their "items"; a line without "venta_id" or "articulo_id" takes the
// sale's id and its "articulo"'s "id".
void guardarVentas(AppDatabase &db, Json registros);

} // namespace local_mirror
