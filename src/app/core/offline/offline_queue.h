#pragma once

// The queue of writes made without a connection (operaciones_pendientes). This is the only
// code that adds rows to it; the synchronisation run replays and removes them.
//
//   co_await offline_queue::encolarOperacion(*db, {.entidadLocalId = id,
//                                                  .ocurridaEn = cuando,
//                                                  .payload = body,          // an OrderedJson object
//                                                  .tipoOperacion = u"crear_venta"_s});
//
// Inside a transaction that also writes the local rows (all or nothing):
//   db->transaction([row, op](db::Transaction &tx) { tx.into(...).insert(row); offline_queue::encolarOperacion(tx, op); });

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "core/offline/app_database.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace offline_queue {

// One operation to queue. The payload is the request body as the service will receive it: a
// JSON object whose key order is kept.
struct Operacion {
    QString entidadLocalId;
    QDateTime ocurridaEn;
    OrderedJson payload;
    QString tipoOperacion;
};

// Who makes the operations queued from now on: the signed-in user's name, none while nobody is.
// Each operation keeps it beside the queue (sync_meta "autor_operacion:<row id>") until the
// service takes it, so a refused one can say who made it.
void setAutor(std::optional<QString> nombre);
// The author kept for the queue row `id`, if any.
std::optional<QString> autorDe(db::Transaction &tx, qint64 id);
// Forgets the author of the queue row `id` (once the service took it).
void olvidarAutor(db::Transaction &tx, qint64 id);

// Inserts the row; completes once it is stored. The kind is not checked here. A payload that
// is not an object or cannot be written as JSON text, or a database failure, fails the task.
// The database must be alive when this is called (it is not used after the first suspension).
async::Task<void> encolarOperacion(AppDatabase &db, Operacion operacion);

// The same insert inside a running transaction (on the database worker). Throws on failure.
void encolarOperacion(db::Transaction &tx, const Operacion &operacion);

} // namespace offline_queue
