/*
 * Feeds the customer screens by wrapping repository calls in session-scoped providers. The list
 * reruns when the filter changes or when a customer leaves the pending stream, which is how an
 * offline creation reaching the service shows up. The per-customer providers take an id and make
 * one repository call each, with no dependency that would rerun them.
 */
#include "controllers/clientes_controller.h"

#include "providers/clientes_providers.h"

#include <QSet>

namespace clientes_controller {

namespace {

using clientes_providers::clientesRepositoryProvider;
using Pendientes = state::AsyncValue<std::vector<ClienteModel>>;

// Infers acceptance from absence: an id pending before and missing now counts as accepted. Going
// from {a, b} to {b} gives true; going from {a} to {a, c} gives false, since nothing left.
bool algunoAceptado(const Pendientes *antes, const Pendientes &ahora) {
    // With no earlier value, or with either side lacking one, there is nothing to compare. Without
    // this check a first load could trigger a needless refresh, and valueOrNull could be
    // dereferenced when null.
    if (!antes || !antes->hasValue() || !ahora.hasValue()) return false;
    QSet<QString> siguen;
    for (const ClienteModel &c : *ahora.valueOrNull()) siguen.insert(c.id);
    for (const ClienteModel &c : *antes->valueOrNull())
        if (!siguen.contains(c.id)) return true;
    return false;
}

async::Task<PaginatedResponse<ClienteModel>> computeClientesList(state::Ref ref) {
    // Watched only so that a change reruns the list; its value is not used, as the filter has no
    // criteria.
    ref.watch(clienteFiltersProvider);
    // A customer created offline that the service accepted is now in the service's list.
    ref.listen<Pendientes>(clientesPendientesProvider, [ref](const Pendientes *antes, const Pendientes &ahora) mutable {
        if (algunoAceptado(antes, ahora)) ref.invalidateSelf();
    });
    // Read, not watched: a change of repository does not by itself rerun the request.
    auto repository = ref.read(clientesRepositoryProvider);
    auto pagina = co_await repository->listar(std::nullopt);
    co_return pagina;
}

// The repository is watched here, unlike in the one-shot requests, so a replaced repository also
// replaces the stream being followed.
async::Stream<std::vector<ClienteModel>> clientesPendientes(state::Ref ref) {
    return ref.watch(clientesRepositoryProvider)->pendientes();
}

// The id is taken by value on purpose: the coroutine keeps its own copy across co_await, where a
// reference could outlive the caller's string. The three functions below do the same.
async::Task<ClienteModel> computeClienteDetail(state::Ref ref, QString id) {
    auto repository = ref.read(clientesRepositoryProvider);
    auto cliente = co_await repository->ver(id);
    co_return cliente;
}

async::Task<ClienteCuentaCorrienteModel> computeClienteCuentaCorriente(state::Ref ref, QString id) {
    auto repository = ref.read(clientesRepositoryProvider);
    auto cuenta = co_await repository->cuentaCorriente(id);
    co_return cuenta;
}

async::Task<ClienteEstadisticasModel> computeClienteEstadisticas(state::Ref ref, QString id) {
    auto repository = ref.read(clientesRepositoryProvider);
    auto estadisticas = co_await repository->estadisticas(id);
    co_return estadisticas;
}

async::Task<PaginatedResponse<VentaModel>> computeClienteVentas(state::Ref ref, QString id) {
    auto repository = ref.read(clientesRepositoryProvider);
    auto ventas = co_await repository->ventas(id);
    co_return ventas;
}

} // namespace

const state::FutureProvider<PaginatedResponse<ClienteModel>> clientesListProvider{
    computeClientesList, {.name = QStringLiteral("clientesListProvider"), .sessionScoped = true}};
const state::StreamProvider<std::vector<ClienteModel>> clientesPendientesProvider{
    clientesPendientes, {.name = QStringLiteral("clientesPendientesProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<ClienteModel, QString> clienteDetailProvider{
    computeClienteDetail, {.name = QStringLiteral("clienteDetailProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<ClienteCuentaCorrienteModel, QString> clienteCuentaCorrienteProvider{
    computeClienteCuentaCorriente, {.name = QStringLiteral("clienteCuentaCorrienteProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<ClienteEstadisticasModel, QString> clienteEstadisticasProvider{
    computeClienteEstadisticas, {.name = QStringLiteral("clienteEstadisticasProvider"), .sessionScoped = true}};
const state::FutureProviderFamily<PaginatedResponse<VentaModel>, QString> clienteVentasProvider{
    computeClienteVentas, {.name = QStringLiteral("clienteVentasProvider"), .sessionScoped = true}};

} // namespace clientes_controller
