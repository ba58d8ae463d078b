#pragma once

// The writes of purchasing: a purchase, its void, a supplier's data and a payment to it. Each
// reads again, through the map of writes, what it changed, whether or not the page that asked
// for it is still open.

#include "core/async/tasks.h"
#include "core/offline/escritura_unica.h"
#include "core/json/json.h"

#include <QString>

#include <memory>
#include <optional>

class ComprasRepository;
class ProveedoresRepository;
struct NuevaCompra;

namespace escrituras_de_compras {

async::Task<void> registrarCompra(std::shared_ptr<ComprasRepository> repositorio, IntencionDeEscritura intencion, NuevaCompra compra);
async::Task<void> anularCompra(std::shared_ptr<ComprasRepository> repositorio, QString compraId, QString motivo);

// A new supplier (no `id`) or the edit of `id`.
async::Task<void> guardarProveedor(std::shared_ptr<ProveedoresRepository> repositorio, std::optional<QString> id,
                                   OrderedJson cuerpo);
async::Task<void> pagarAProveedor(std::shared_ptr<ProveedoresRepository> repositorio, IntencionDeEscritura intencion, QString id, QString formaPago,
                                  qint64 monto, std::optional<QString> nota);

} // namespace escrituras_de_compras
