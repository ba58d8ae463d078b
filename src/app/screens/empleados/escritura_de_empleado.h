#pragma once

// One write of the employees screens (create, role, state, commission, permissions).

#include "services/empleados_repository.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

namespace escritura_de_empleado {

// Awaits `pedido` (made by `repository`, kept alive until it ends) as a change to an employee.
// Then, only while `pagina` exists, `terminar` gets the failure, or null on success.
void enviar(QWidget *pagina, std::shared_ptr<EmpleadosRepository> repository,
            async::Task<EmpleadoModel> pedido, std::function<void(std::exception_ptr)> terminar);

// The repository of the current container.
std::shared_ptr<EmpleadosRepository> repositorio();

} // namespace escritura_de_empleado
