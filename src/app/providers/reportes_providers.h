#pragma once

// Providers of the sales reports section.

#include "core/state/state.h"
#include "providers/mes_notifier.h"
#include "services/reportes_repository.h"

#include <memory>
#include <vector>

// The grouping of the sales report; by category at first.
class ReporteTipoNotifier final : public state::Notifier<TipoReporte> {
public:
    TipoReporte build() override { return TipoReporte::rubro; }
    void elegir(TipoReporte tipo) { setState(tipo); }
};

// The month of the sales report.
class ReporteMesNotifier final : public MesNotifier {};

namespace reportes_providers {

// One ReportesApiService and ReportesRepository over the shared client.
extern const state::Provider<std::shared_ptr<ReportesRepository>> reportesRepositoryProvider;

// Grouping and month, kept for the session: the section reopens on the last ones chosen; the
// next user starts from the defaults.
extern const state::NotifierProvider<ReporteTipoNotifier> reporteTipoProvider;
extern const state::NotifierProvider<ReporteMesNotifier> reporteMesProvider;

// The rows of the chosen grouping and month, asked again whenever either changes.
extern const state::FutureProvider<std::vector<ReporteFilaModel>> reporteDataProvider;

} // namespace reportes_providers
