/*
 * Holds the choices behind the sales report, its grouping and month, and fetches the rows they
 * select. A change of either one, of the session key or of the client runs the fetch again,
 * because all are watched. With nobody signed in the result is an empty list and no request is
 * made.
 */
#include "providers/reportes_providers.h"

#include "providers/auth_providers.h"
#include "providers/sesion_actual.h"

namespace reportes_providers {

const state::Provider<std::shared_ptr<ReportesRepository>> reportesRepositoryProvider{[](state::Ref ref) {
    return std::make_shared<ReportesRepository>(
        std::make_shared<ReportesApiService>(ref.watch(auth_providers::apiClientProvider)));
}};

const state::NotifierProvider<ReporteTipoNotifier> reporteTipoProvider{{.name = "reporteTipoProvider", .sessionScoped = true}};

const state::NotifierProvider<ReporteMesNotifier> reporteMesProvider{{.name = "reporteMesProvider", .sessionScoped = true}};

namespace {

// Nobody signed in: nothing to ask for.
async::Task<std::vector<ReporteFilaModel>> filasDelReporte(state::Ref ref) {
    if (sesion_actual::watch(ref).vacia()) co_return std::vector<ReporteFilaModel>();
    const TipoReporte tipo = ref.watch(reporteTipoProvider);
    const QDate elegido = ref.watch(reporteMesProvider);
    auto repository = ref.watch(reportesRepositoryProvider);
    // One chosen date becomes the two ends of the range; at first that is the current month,
    // grouped by rubro.
    auto filas = co_await repository->ventasPor(tipo, mes::primerDia(elegido), mes::ultimoDia(elegido));
    co_return filas;
}

} // namespace

const state::FutureProvider<std::vector<ReporteFilaModel>> reporteDataProvider{filasDelReporte,
                                                                               {.name = "reporteDataProvider", .sessionScoped = true}};

} // namespace reportes_providers
