/*
 * Runs administration requests as registered writes: a repository call gives a pending task,
 * mapa_de_escrituras::registrar takes it with the kind of write, and the coroutine awaits the task
 * that comes back. The keys are empty in all of them, so the kind alone says what changed.
 * Repositories come as shared_ptr by value, so the coroutine frame keeps them alive across the
 * await.
 */
#include "controllers/escrituras_de_administracion.h"

#include "controllers/mapa_de_escrituras.h"
#include "services/dispositivos_repository.h"

namespace escrituras_de_administracion {

using mapa_de_escrituras::Escritura;

// Takes a request already built, so one kind covers changes made by different repository calls.
// The caller gives the task up and must not await it itself.
async::Task<EmpleadoModel> cambiarEmpleado(async::Task<EmpleadoModel> pedido) {
    auto escritura = mapa_de_escrituras::registrar(Escritura::empleadoCambiado, {}, std::move(pedido));
    co_return co_await std::move(escritura);
}

async::Task<void> cambiarEstadoDeTerminal(std::shared_ptr<DispositivosRepository> repositorio, QString id, bool activo) {
    // `activo` is the terminal's present state, not the wanted one: true leads to desactivar,
    // false to reactivar.
    auto pedido = activo ? repositorio->desactivar(std::move(id)) : repositorio->reactivar(std::move(id));
    auto escritura = mapa_de_escrituras::registrar(Escritura::terminalCambiada, {}, std::move(pedido));
    co_await std::move(escritura);
}

async::Task<CajaModel> cerrarCajaDeTerminal(std::shared_ptr<DispositivosRepository> repositorio, QString id, qint64 contado) {
    // `id` can be moved because the keys do not carry it; naming it there too would need a copy
    // here.
    auto escritura = mapa_de_escrituras::registrar(Escritura::cajaCerradaADistancia, {}, repositorio->cerrarCaja(std::move(id), contado));
    co_return co_await std::move(escritura);
}

async::Task<ArcaConfiguracionModel> guardarArca(std::shared_ptr<ArcaRepository> repositorio, OrderedJson datos) {
    auto escritura = mapa_de_escrituras::registrar(Escritura::arcaConfigurada, {}, repositorio->guardar(std::move(datos)));
    co_return co_await std::move(escritura);
}

async::Task<ArcaRepository::PedidoCertificado> pedirCertificadoArca(std::shared_ptr<ArcaRepository> repositorio) {
    // Counts as a change of configuration, like a save, because a new request puts the loaded
    // certificate out of use.
    auto escritura = mapa_de_escrituras::registrar(Escritura::arcaConfigurada, {}, repositorio->pedidoCertificado());
    co_return co_await std::move(escritura);
}

async::Task<ArcaConfiguracionModel> subirCertificadoArca(std::shared_ptr<ArcaRepository> repositorio, QString certificado) {
    auto escritura = mapa_de_escrituras::registrar(Escritura::arcaConfigurada, {}, repositorio->subirCertificado(std::move(certificado)));
    co_return co_await std::move(escritura);
}

} // namespace escrituras_de_administracion
