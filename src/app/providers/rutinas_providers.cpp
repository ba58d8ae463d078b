/*
 * Reads a member's routines, single routines, the gym's own exercises and their pictures, all
 * through one repository that is rebuilt with the shared client. The three reads that take an id
 * are families, so each id has its own cached result and its own error. Nothing here links those
 * results: refreshing one routine leaves the list that contains it as it was.
 */
#include "providers/rutinas_providers.h"

#include "providers/auth_providers.h"

namespace rutinas_providers {

const state::Provider<std::shared_ptr<RutinasRepository>> rutinasRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<RutinasRepository>(ref.watch(auth_providers::apiClientProvider));
}};

namespace {

// The id is taken by value so that the coroutine frame owns it across the co_await.
async::Task<std::vector<RutinaModel>> leerRutinasDelSocio(state::Ref ref, QString socioId) {
    auto repository = ref.watch(rutinasRepositoryProvider);
    auto rutinas = co_await repository->delSocio(socioId);
    co_return rutinas;
}

async::Task<RutinaModel> leerRutina(state::Ref ref, QString rutinaId) {
    auto repository = ref.watch(rutinasRepositoryProvider);
    auto rutina = co_await repository->ver(rutinaId);
    co_return rutina;
}

async::Task<std::vector<EjercicioPropioModel>> leerEjerciciosPropios(state::Ref ref) {
    auto repository = ref.watch(rutinasRepositoryProvider);
    auto ejercicios = co_await repository->ejerciciosPropios();
    co_return ejercicios;
}

async::Task<QByteArray> leerImagenEjercicio(state::Ref ref, QString ejercicioId) {
    auto repository = ref.watch(rutinasRepositoryProvider);
    auto bytes = co_await repository->imagenEjercicio(ejercicioId);
    co_return bytes;
}

} // namespace

const state::FutureProviderFamily<std::vector<RutinaModel>, QString> rutinasDelSocioProvider{
    leerRutinasDelSocio, {.name = QStringLiteral("rutinasDelSocioProvider"), .sessionScoped = true}};

const state::FutureProviderFamily<RutinaModel, QString> rutinaProvider{
    leerRutina, {.name = QStringLiteral("rutinaProvider"), .sessionScoped = true}};

const state::FutureProvider<std::vector<EjercicioPropioModel>> ejerciciosPropiosProvider{
    leerEjerciciosPropios, {.name = QStringLiteral("ejerciciosPropiosProvider"), .sessionScoped = true}};

// Without autoDispose a picture's bytes stay in memory after its last watcher leaves, until the
// session reset or an invalidation.
const state::FutureProviderFamily<QByteArray, QString> imagenEjercicioProvider{
    leerImagenEjercicio, {.name = QStringLiteral("imagenEjercicioProvider"), .sessionScoped = true}};

} // namespace rutinas_providers
