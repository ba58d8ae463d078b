/*
 * Feeds the employees section: a repository over the shared API client, the employee list, and a
 * commissions report for one chosen month. Both reads look at the session key first and, with
 * nobody signed in, end in an empty value without a request. Otherwise they watch the repository,
 * and the report also the month, before awaiting the answer.
 */
#include "providers/empleados_providers.h"

#include "providers/auth_providers.h"
#include "providers/sesion_actual.h"

namespace empleados_providers {

const state::Provider<std::shared_ptr<EmpleadosRepository>> empleadosRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<EmpleadosRepository>(
        std::make_shared<EmpleadosApiService>(ref.watch(auth_providers::apiClientProvider)));
}};

namespace {

// Nobody signed in: nothing to ask for.
async::Task<std::vector<EmpleadoModel>> listarEmpleados(state::Ref ref) {
    if (sesion_actual::watch(ref).vacia()) co_return std::vector<EmpleadoModel>();
    auto repository = ref.watch(empleadosRepositoryProvider);
    auto empleados = co_await repository->listar();
    co_return empleados;
}

async::Task<ComisionesReporteModel> comisionesDelMesElegido(state::Ref ref) {
    if (sesion_actual::watch(ref).vacia()) co_return ComisionesReporteModel();
    // Reached only with a user signed in, so a signed-out run takes no dependency on the month.
    const QDate elegido = ref.watch(comisionesMesProvider);
    auto repository = ref.watch(empleadosRepositoryProvider);
    // The repository is asked for a range of dates, both ends derived from the one chosen date.
    auto reporte = co_await repository->comisiones(mes::primerDia(elegido), mes::ultimoDia(elegido));
    co_return reporte;
}

} // namespace

const state::FutureProvider<std::vector<EmpleadoModel>> empleadosListProvider{listarEmpleados,
                                                                              {.name = "empleadosListProvider", .sessionScoped = true}};

const state::NotifierProvider<ComisionesMesNotifier> comisionesMesProvider{{.name = "comisionesMesProvider", .sessionScoped = true}};

const state::FutureProvider<ComisionesReporteModel> comisionesReporteProvider{
    comisionesDelMesElegido, {.name = "comisionesReporteProvider", .sessionScoped = true}};

} // namespace empleados_providers
