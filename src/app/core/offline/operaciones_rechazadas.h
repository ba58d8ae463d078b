#pragma once

// The operations the service refused on replay, with what the user needs to redo each by hand,
// and their dismissal. A dismissed operation stays in the queue as "descartada": never sent,
// counted or shown again.
//   auto lista = co_await operaciones_rechazadas::leer(db);
//   co_await operaciones_rechazadas::descartar(db, lista[0].id);

#include "core/offline/app_database.h"
#include "core/offline/operacion_rechazada.h"

#include <memory>
#include <vector>

namespace operaciones_rechazadas {

inline const QString kDescartada = QStringLiteral("descartada");

// Every refused ("fallida") operation in queue order, with its author, amount and lines where
// the payload or the local rows have them.
async::Task<std::vector<OperacionRechazada>> leer(std::shared_ptr<AppDatabase> db);

// Marks the refused operation `id` "descartada"; any other row is left as it is.
async::Task<void> descartar(std::shared_ptr<AppDatabase> db, qint64 id);

} // namespace operaciones_rechazadas
