#include "core/offline/offline_queue.h"

#include <stdexcept>

namespace offline_queue {
namespace {

// The new row; the other columns take their defaults (estado "pendiente", intentos 0).
OperacionesPendientesCompanion filaDe(const Operacion &operacion) {
    if (!operacion.payload.is_object())
        throw std::invalid_argument("El contenido de una operación offline debe ser un objeto JSON");
    return OperacionesPendientesCompanion::insert({.tipoOperacion = operacion.tipoOperacion,
                                                   .entidadLocalId = operacion.entidadLocalId,
                                                   .payload = QString::fromStdString(operacion.payload.dump()),
                                                   .ocurridaEn = operacion.ocurridaEn});
}

} // namespace

async::Task<void> encolarOperacion(AppDatabase &db, Operacion operacion) {
    auto insert = db.into(db.operacionesPendientes).insert(filaDe(operacion));
    co_await std::move(insert);
}

void encolarOperacion(db::Transaction &tx, const Operacion &operacion) {
    tx.into(OperacionesPendientesTable::definition()).insert(filaDe(operacion));
}

} // namespace offline_queue
