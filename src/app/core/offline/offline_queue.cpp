/*
 * Adds operations to the offline queue and notes beside each one who made it. The author is a
 * process-wide value set by setAutor and read under a mutex when a row is inserted. It is stored
 * in sync_meta under a key built from the new row's id, which autorDe and olvidarAutor rebuild to
 * find it.
 */
#include "core/offline/offline_queue.h"

#include <QMutex>
#include <QMutexLocker>

#include <stdexcept>

namespace offline_queue {
namespace {

// The new row; the other columns take their defaults (estado "pendiente", intentos 0).
OperacionesPendientesCompanion filaDe(const Operacion &operacion) {
    // Thrown before any row is inserted.
    if (!operacion.payload.is_object())
        throw std::invalid_argument("El contenido de una operación offline debe ser un objeto JSON");
    return OperacionesPendientesCompanion::insert({.tipoOperacion = operacion.tipoOperacion,
                                                   .entidadLocalId = operacion.entidadLocalId,
                                                   .payload = QString::fromStdString(operacion.payload.dump()),
                                                   .ocurridaEn = operacion.ocurridaEn});
}

// Read on the database worker, written on the UI thread.
QMutex autorMutex;
std::optional<QString> autorActual;

// Returns a copy, so the lock is not held during database work.
std::optional<QString> autorEnCurso() {
    QMutexLocker lock(&autorMutex);
    return autorActual;
}

// Row 42 gives "autor_operacion:42".
QString claveDeAutor(qint64 id) { return QStringLiteral("autor_operacion:") + QString::number(id); }

} // namespace

void setAutor(std::optional<QString> nombre) {
    QMutexLocker lock(&autorMutex);
    autorActual = std::move(nombre);
}

std::optional<QString> autorDe(db::Transaction &tx, qint64 id) {
    const auto &t = SyncMetaTable::definition();
    const auto fila = tx.select(t).where(t.clave.equals(claveDeAutor(id))).getFirstOrNull();
    if (!fila) return std::nullopt;
    return fila->valor;
}

void olvidarAutor(db::Transaction &tx, qint64 id) {
    const auto &t = SyncMetaTable::definition();
    tx.deleteFrom(t).where(t.clave.equals(claveDeAutor(id))).go();
}

async::Task<void> encolarOperacion(AppDatabase &db, Operacion operacion) {
    // `db` is used only here, before the first suspension; the operation is moved into the lambda,
    // which outlives this call's arguments.
    auto insert = db.transaction([operacion = std::move(operacion)](db::Transaction &tx) { encolarOperacion(tx, operacion); });
    co_await std::move(insert);
}

void encolarOperacion(db::Transaction &tx, const Operacion &operacion) {
    // The author's key needs the id this insert returns, and sharing the transaction keeps both
    // rows or neither.
    const qint64 id = tx.into(OperacionesPendientesTable::definition()).insert(filaDe(operacion));
    if (const std::optional<QString> autor = autorEnCurso())
        tx.into(SyncMetaTable::definition()).insert(SyncMetaCompanion::insert({.clave = claveDeAutor(id), .valor = *autor}));
}

} // namespace offline_queue
