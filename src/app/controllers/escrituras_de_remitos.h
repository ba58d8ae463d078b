#pragma once

// The writes on delivery notes: a new one, its void and its conversion to a sale. Each reads
// again, through the map of writes, what it changed, whether or not the page that asked for it
// is still open.

#include "core/async/tasks.h"
#include "core/offline/escritura_unica.h"
#include "models/venta_model.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class RemitosRepository;
struct RemitoLinea;

namespace escrituras_de_remitos {

async::Task<void> emitirRemito(std::shared_ptr<RemitosRepository> repositorio, IntencionDeEscritura intencion, std::optional<QString> clienteId,
                               std::vector<RemitoLinea> lineas);
async::Task<void> anularRemito(std::shared_ptr<RemitosRepository> repositorio, QString id, QString motivo);
// The note does not name its customer's id: every customer's figures are read again.
async::Task<VentaModel> convertirRemito(std::shared_ptr<RemitosRepository> repositorio, IntencionDeEscritura intencion, QString id, QString formaPago);

} // namespace escrituras_de_remitos
