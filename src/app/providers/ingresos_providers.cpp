/*
 * Serves check-in lists, the check-in settings and the kiosk tablets, all read through one
 * repository over the shared client. Every read watches that repository, so a replaced client
 * leads to fresh requests. None of them tests for a signed-in user; being session-scoped, their
 * results are reset with the session.
 */
#include "providers/ingresos_providers.h"

#include "providers/auth_providers.h"

namespace ingresos_providers {

const state::Provider<std::shared_ptr<IngresosRepository>> ingresosRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<IngresosRepository>(ref.watch(auth_providers::apiClientProvider));
}};

namespace {

async::Task<IngresosDelDiaModel> ingresosDelDia(state::Ref ref, IngresosClave clave) {
    auto repository = ref.watch(ingresosRepositoryProvider);
    auto dia = co_await repository->ingresos(clave.fecha, clave.filtro);
    co_return dia;
}

async::Task<GimnasioConfigModel> configuracionDeIngresos(state::Ref ref) {
    auto repository = ref.watch(ingresosRepositoryProvider);
    auto config = co_await repository->configuracion();
    co_return config;
}

async::Task<std::vector<TabletModel>> tabletsActivadas(state::Ref ref) {
    auto repository = ref.watch(ingresosRepositoryProvider);
    auto lista = co_await repository->tablets();
    co_return lista;
}

} // namespace

// The whole key is compared, so a missing fecha and today's date written out are two entries,
// fetched separately even though both mean today.
const state::FutureProviderFamily<IngresosDelDiaModel, IngresosClave> ingresosDelDiaProvider{
    ingresosDelDia, {.name = QStringLiteral("ingresosDelDiaProvider"), .sessionScoped = true}};

const state::FutureProvider<GimnasioConfigModel> gimnasioConfigProvider{
    configuracionDeIngresos, {.name = QStringLiteral("gimnasioConfigProvider"), .sessionScoped = true}};

const state::FutureProvider<std::vector<TabletModel>> tabletsProvider{
    tabletsActivadas, {.name = QStringLiteral("tabletsProvider"), .sessionScoped = true}};

} // namespace ingresos_providers
