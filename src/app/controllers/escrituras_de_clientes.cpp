/*
 * Passes customer requests to the map of writes and awaits the task it returns. An edit and a
 * payment name their customer in the keys; a creation has no id to name, so its keys are empty.
 */
#include "controllers/escrituras_de_clientes.h"

#include "controllers/mapa_de_escrituras.h"
#include "services/clientes_repository.h"

namespace escrituras_de_clientes {

using mapa_de_escrituras::Escritura;

async::Task<ClienteModel> crearCliente(std::shared_ptr<ClientesRepository> repositorio, OrderedJson cuerpo) {
    auto escritura = mapa_de_escrituras::registrar(Escritura::clienteCreado, {}, repositorio->crear(std::move(cuerpo)));
    co_return co_await std::move(escritura);
}

async::Task<void> editarCliente(std::shared_ptr<ClientesRepository> repositorio, QString id, OrderedJson cuerpo) {
    // `id` is copied into both the keys and the request: function arguments are evaluated in no
    // fixed order, so moving it in one could leave the other a moved-from string.
    auto escritura = mapa_de_escrituras::registrar(Escritura::clienteEditado, {.cliente = id},
                                                   repositorio->actualizar(id, std::move(cuerpo)));
    co_await std::move(escritura);
}

async::Task<void> registrarPago(std::shared_ptr<ClientesRepository> repositorio, IntencionDeEscritura intencion, QString id, QString formaPago,
                                  qint64 monto, std::optional<QString> nota) {
    // `id` is copied here too, while `intencion`, `formaPago` and `nota` are used once and can be
    // moved.
    auto escritura = mapa_de_escrituras::registrar(Escritura::pagoDeCliente, {.cliente = id},
                                                   repositorio->registrarPago(std::move(intencion), id, std::move(formaPago), monto, std::move(nota)));
    co_await std::move(escritura);
}

} // namespace escrituras_de_clientes
