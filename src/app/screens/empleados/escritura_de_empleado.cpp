#include "screens/empleados/escritura_de_empleado.h"

#include "core/state/state.h"
#include "providers/empleados_providers.h"

namespace escritura_de_empleado {
namespace {

async::Task<void> esperarEscritura(QPointer<QWidget> pagina, std::shared_ptr<EmpleadosRepository> repository,
                                   async::Task<EmpleadoModel> pedido,
                                   std::function<void(std::exception_ptr)> terminar) {
    std::exception_ptr error;
    try {
        co_await std::move(pedido);
    } catch (...) {
        error = std::current_exception();
    }
    repository.reset();
    if (!error && state::hasContainer()) state::container().invalidate(empleados_providers::empleadosListProvider);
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
