#pragma once

// The writes on quotes: a new one or an edit, a copy at today's prices, its void, its
// conversion to a sale and its public link. Each reads again, through the map of writes, what
// it changed, whether or not the page that asked for it is still open.

#include "core/async/tasks.h"
#include "core/offline/escritura_unica.h"
#include "models/presupuesto_model.h"
#include "models/venta_model.h"

#include <QString>

#include <memory>
#include <optional>

class PresupuestosRepository;
struct DatosPresupuesto;

namespace escrituras_de_presupuestos {

// A new quote (no `id`) or the edit of `id`.
async::Task<PresupuestoModel> guardarPresupuesto(std::shared_ptr<PresupuestosRepository> repositorio,
                                                 std::optional<QString> id, DatosPresupuesto datos);
async::Task<PresupuestoModel> duplicarPresupuesto(std::shared_ptr<PresupuestosRepository> repositorio, QString id);
async::Task<void> anularPresupuesto(std::shared_ptr<PresupuestosRepository> repositorio, QString id, QString motivo);
// `clienteId`: the quote's customer, whose account and figures the sale moves.
async::Task<VentaModel> convertirPresupuesto(std::shared_ptr<PresupuestosRepository> repositorio, IntencionDeEscritura intencion, QString id,
                                             std::optional<QString> clienteId, QString formaPago);
async::Task<EnlacePresupuesto> enlazarPresupuesto(std::shared_ptr<PresupuestosRepository> repositorio, QString id);

} // namespace escrituras_de_presupuestos
