#pragma once

// The business's administration writes: employees and their permissions, the register
// terminals and the electronic invoicing set-up. Each reads again, through the map of writes,
// what it changed, whether or not the page that asked for it is still open.

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "models/caja_model.h"
#include "models/empleado_model.h"
#include "services/arca_repository.h"

#include <QString>

#include <memory>

class DispositivosRepository;

namespace escrituras_de_administracion {

// Any change to an employee: a new one, its data, role, state, commission or permissions.
async::Task<EmpleadoModel> cambiarEmpleado(async::Task<EmpleadoModel> pedido);

// Deactivates the terminal `id` when `activo`, else reactivates it.
async::Task<void> cambiarEstadoDeTerminal(std::shared_ptr<DispositivosRepository> repositorio, QString id, bool activo);
// Closes the open register of the terminal `id` with the counted cash.
async::Task<CajaModel> cerrarCajaDeTerminal(std::shared_ptr<DispositivosRepository> repositorio, QString id, qint64 contado);

async::Task<ArcaConfiguracionModel> guardarArca(std::shared_ptr<ArcaRepository> repositorio, OrderedJson datos);
// A new certificate request: the loaded certificate stops working.
async::Task<ArcaRepository::PedidoCertificado> pedirCertificadoArca(std::shared_ptr<ArcaRepository> repositorio);
async::Task<ArcaConfiguracionModel> subirCertificadoArca(std::shared_ptr<ArcaRepository> repositorio, QString certificado);

} // namespace escrituras_de_administracion
