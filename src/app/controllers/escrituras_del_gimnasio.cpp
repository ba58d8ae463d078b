/*
 * Runs the gym's requests as registered writes: routines, exercises, plans, entry settings,
 * tablets and entries let through. Those about one member name it under `cliente`, and a routine
 * adds its own id. Settings, plans, exercises and tablets go without keys, so their kind alone
 * says what changed. An id used as a key is copied, and one used just by the request is moved.
 */
#include "controllers/escrituras_del_gimnasio.h"

#include "controllers/mapa_de_escrituras.h"
#include "services/ingresos_repository.h"
#include "services/rutinas_repository.h"
#include "services/servicios_repository.h"

namespace escrituras_del_gimnasio {

using mapa_de_escrituras::Escritura;

async::Task<RutinaModel> guardarRutina(std::shared_ptr<RutinasRepository> repositorio, QString socioId,
                                       std::optional<QString> rutinaId, OrderedJson cuerpo) {
    // An edit goes by the routine's id alone, while a creation needs the member it is for. Neither
    // id is moved, as both are read again for the keys.
    auto pedido = rutinaId ? repositorio->actualizar(*rutinaId, std::move(cuerpo)) : repositorio->crear(socioId, std::move(cuerpo));
    // The member is named in both cases; `rutina` is empty for a new routine. The fields must keep
    // their declared order for the designated initialisers to compile.
    auto escritura = mapa_de_escrituras::registrar(Escritura::rutinaGuardada, {.cliente = socioId, .rutina = rutinaId}, std::move(pedido));
    co_return co_await std::move(escritura);
}

async::Task<void> eliminarRutina(std::shared_ptr<RutinasRepository> repositorio, QString socioId, QString rutinaId) {
    // The member is passed just for the keys, since the request needs no more than the routine's
    // id.
    auto escritura = mapa_de_escrituras::registrar(Escritura::rutinaEliminada, {.cliente = socioId, .rutina = rutinaId},
                                                   repositorio->eliminar(rutinaId));
    co_await std::move(escritura);
}

async::Task<EjercicioPropioModel> crearEjercicio(std::shared_ptr<RutinasRepository> repositorio, QString nombre,
                                                 std::optional<QString> grupo, std::optional<QByteArray> imagen,
                                                 std::optional<QString> nombreArchivo) {
    // `grupo`, `imagen` and `nombreArchivo` may be absent and are passed on as they are; nothing
    // here checks that an image and its file name come together.
    auto pedido = repositorio->crearEjercicio(std::move(nombre), std::move(grupo), std::move(imagen), std::move(nombreArchivo));
    auto escritura = mapa_de_escrituras::registrar(Escritura::ejercicioCreado, {}, std::move(pedido));
    co_return co_await std::move(escritura);
}

async::Task<void> guardarServicio(std::shared_ptr<ServiciosRepository> repositorio, std::optional<QString> id,
                                  OrderedJson cuerpo) {
    // The whole optional goes to the repository, so the choice between a new plan and an edit is
    // not made here, unlike in guardarRutina. With no key to fill, `id` can be moved.
    auto escritura = mapa_de_escrituras::registrar(Escritura::servicioGuardado, {}, repositorio->guardar(std::move(id), std::move(cuerpo)));
    co_await std::move(escritura);
}

async::Task<void> guardarConfiguracionDeIngresos(std::shared_ptr<IngresosRepository> repositorio, qint64 toleranciaDias,
                                                 qint64 avisoDias, bool avisosWhatsapp) {
    // The three settings are sent together, so a caller that changes one must also pass the
    // current values of the other two.
    auto escritura = mapa_de_escrituras::registrar(Escritura::configuracionDeIngresos, {},
                                                   repositorio->guardarConfiguracion(toleranciaDias, avisoDias, avisosWhatsapp));
    co_await std::move(escritura);
}

async::Task<void> revocarTablet(std::shared_ptr<IngresosRepository> repositorio, QString id) {
    // The tablet's id is not in the keys, so it can be moved into the request.
    auto escritura = mapa_de_escrituras::registrar(Escritura::tabletRevocada, {}, repositorio->revocarTablet(std::move(id)));
    co_await std::move(escritura);
}

async::Task<void> dejarPasar(std::shared_ptr<IngresosRepository> repositorio, QString socioId, std::optional<QString> nota) {
    // `socioId` is copied for the key and for the request, which may be evaluated in either order.
    // An absent `nota` stays absent.
    auto escritura = mapa_de_escrituras::registrar(Escritura::ingresoPermitido, {.cliente = socioId},
                                                   repositorio->dejarPasar(socioId, std::move(nota)));
    co_await std::move(escritura);
}

} // namespace escrituras_del_gimnasio
