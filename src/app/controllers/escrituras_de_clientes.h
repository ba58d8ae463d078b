#pragma once

// The writes on customers: a new one, an edit and a payment on account. Each reads again,
// through the map of writes, what it changed, whether or not the page that asked for it is
// still open.

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "core/offline/escritura_unica.h"
#include "models/cliente_model.h"

#include <QString>

#include <memory>
#include <optional>

class ClientesRepository;

namespace escrituras_de_clientes {

async::Task<ClienteModel> crearCliente(std::shared_ptr<ClientesRepository> repositorio, OrderedJson cuerpo);
async::Task<void> editarCliente(std::shared_ptr<ClientesRepository> repositorio, QString id, OrderedJson cuerpo);
// A payment on the customer's account.
async::Task<void> registrarPago(std::shared_ptr<ClientesRepository> repositorio, IntencionDeEscritura intencion, QString id, QString formaPago,
                                  qint64 monto, std::optional<QString> nota);

} // namespace escrituras_de_clientes
