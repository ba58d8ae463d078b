#pragma once

// The writes on a sale already made: its void, a credit note and its electronic invoice. Each
// reads again, through the map of writes, what it changed, whether or not the page that asked
// for it is still open.

#include "core/async/tasks.h"
#include "core/offline/escritura_unica.h"
#include "models/nota_credito_model.h"
#include "models/venta_model.h"

#include <QString>

#include <memory>
#include <vector>

class ArcaRepository;
class NotasCreditoRepository;
class VentasRepository;

namespace escrituras_de_ventas {

async::Task<void> anularVenta(std::shared_ptr<VentasRepository> repositorio, QString ventaId, QString motivo);
async::Task<NotaCreditoModel> emitirNotaDeCredito(std::shared_ptr<NotasCreditoRepository> repositorio, IntencionDeEscritura intencion, QString ventaId,
                                                  std::vector<NotaCreditoItemDraft> items, QString motivo);
// Asks for the sale's electronic invoice; the voucher as the service answered it.
async::Task<ComprobanteArcaModel> pedirFactura(std::shared_ptr<ArcaRepository> repositorio, QString ventaId);

} // namespace escrituras_de_ventas
