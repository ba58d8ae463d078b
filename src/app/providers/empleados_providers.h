#pragma once

// Providers of the employees section and its commissions report.

#include "core/state/state.h"
#include "providers/mes_notifier.h"
#include "services/empleados_repository.h"

#include <memory>
#include <vector>

// The month of the commissions report.
class ComisionesMesNotifier final : public MesNotifier {};

namespace empleados_providers {

// One EmpleadosApiService and EmpleadosRepository over the shared client.
extern const state::Provider<std::shared_ptr<EmpleadosRepository>> empleadosRepositoryProvider;

// The employees as the service lists them; kept for the run. Every write of the section
// invalidates it once the service answered.
extern const state::FutureProvider<std::vector<EmpleadoModel>> empleadosListProvider;

// The month of the commissions report: the current month at first, then the last one chosen.
extern const state::NotifierProvider<ComisionesMesNotifier> comisionesMesProvider;

// The commissions report of the chosen month, asked again whenever the month changes.
extern const state::FutureProvider<ComisionesReporteModel> comisionesReporteProvider;

} // namespace empleados_providers
