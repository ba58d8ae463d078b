/*
 * Runs the requests on members and their memberships as registered writes. Members use the
 * `cliente` key, the same one the customer writes use. The request is built in a statement of its
 * own before it is registered, which fixes the order between what it takes and what the keys copy
 * afterwards.
 */
#include "controllers/escrituras_de_socios.h"

#include "controllers/mapa_de_escrituras.h"
#include "services/servicios_repository.h"
#include "services/socios_repository.h"
#include "services/vencimientos_repository.h"

namespace escrituras_de_socios {

using mapa_de_escrituras::Escritura;

async::Task<void> guardarSocio(std::shared_ptr<SociosRepository> repositorio, std::optional<QString> id, OrderedJson cuerpo) {
    // *id is copied, as `id` is still needed to choose the kind and to fill the key.
    auto pedido = id ? repositorio->actualizar(*id, std::move(cuerpo)) : repositorio->crear(std::move(cuerpo));
    // A creation and an edit are different kinds here, chosen by the same test that chose the
    // request. With no `id` the result is socioCreado and an empty key.
    auto escritura = mapa_de_escrituras::registrar(id ? Escritura::socioEditado : Escritura::socioCreado, {.cliente = id},
                                                   std::move(pedido));
    co_await std::move(escritura);
}

async::Task<ImportacionSociosModel> importarSocios(std::shared_ptr<VencimientosRepository> repositorio, QByteArray bytes,
                                                   QString nombreArchivo, bool simular) {
    // The flag goes to the repository in both cases; here it decides whether the request is
    // registered or just awaited.
    auto pedido = repositorio->importarSocios(std::move(bytes), std::move(nombreArchivo), simular);
    // A simulation changes nothing.
    if (simular) co_return co_await std::move(pedido);
    // An import may touch many members, so no single one is named.
    auto escritura = mapa_de_escrituras::registrar(Escritura::sociosImportados, {}, std::move(pedido));
    co_return co_await std::move(escritura);
}

async::Task<MembresiaModel> cobrarMembresia(std::shared_ptr<ServiciosRepository> repositorio, QString deviceId,
                                            QString formaPago, QString asignacionId, std::optional<QString> ordenId,
                                            QString servicioId, QString socioId) {
    // `socioId` is the one text not moved, because the key below reads it after this call.
    auto pedido = repositorio->asignar(std::move(deviceId), std::move(formaPago), std::move(asignacionId), std::move(ordenId),
                                       std::move(servicioId), socioId);
    auto escritura = mapa_de_escrituras::registrar(Escritura::membresiaCobrada, {.cliente = socioId}, std::move(pedido));
    co_return co_await std::move(escritura);
}

async::Task<void> cambiarMembresia(std::shared_ptr<ServiciosRepository> repositorio, QString socioId, QString membresiaId,
                                   CambioDeMembresia cambio) {
    // The last branch takes whatever is neither cancelar nor congelar, so a new value of the enum
    // would be treated as descongelar until it gets a branch.
    auto pedido = cambio == CambioDeMembresia::cancelar  ? repositorio->cancelar(membresiaId)
                  : cambio == CambioDeMembresia::congelar ? repositorio->congelar(membresiaId)
                                                          : repositorio->descongelar(membresiaId);
    // The key is the member, not the membership: `membresiaId` serves the request alone.
    auto escritura = mapa_de_escrituras::registrar(Escritura::membresiaCambiada, {.cliente = socioId}, std::move(pedido));
    co_await std::move(escritura);
}

} // namespace escrituras_de_socios
