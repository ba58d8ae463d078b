/*
 * Runs one employee write in the background and reports how it ended. enviar detaches a coroutine
 * that awaits the change, turns any exception into an exception_ptr and calls terminar if the page
 * still exists.
 */
#include "screens/empleados/escritura_de_empleado.h"

#include "controllers/escrituras_de_administracion.h"
#include "core/state/state.h"
#include "providers/empleados_providers.h"

namespace escritura_de_empleado {
namespace {

async::Task<void> esperarEscritura(QPointer<QWidget> pagina, std::shared_ptr<EmpleadosRepository> repository,
                                   async::Task<EmpleadoModel> pedido,
                                   std::function<void(std::exception_ptr)> terminar) {
    // Stays null on success, which is how terminar tells the outcomes apart.
    std::exception_ptr error;
    try {
        auto cambio = escrituras_de_administracion::cambiarEmpleado(std::move(pedido));
        co_await std::move(cambio);
    } catch (...) {
        error = std::current_exception();
    }
    // Released only after the await, since the request was made by this repository and may still
    // need it.
    repository.reset();
    if (pagina) terminar(error);
}

} // namespace

void enviar(QWidget *pagina, std::shared_ptr<EmpleadosRepository> repository,
            async::Task<EmpleadoModel> pedido, std::function<void(std::exception_ptr)> terminar) {
    async::detach(esperarEscritura(QPointer<QWidget>(pagina), std::move(repository), std::move(pedido), terminar));
}

std::shared_ptr<EmpleadosRepository> repositorio() {
    return state::container().read(empleados_providers::empleadosRepositoryProvider);
}

} // namespace escritura_de_empleado
