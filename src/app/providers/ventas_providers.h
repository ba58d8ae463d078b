#pragma once

// The sales records the sales screens and the home dashboard watch, with their selections. All
// kept for the session: they change only when a watched selection changes or someone
// invalidates them; records and selections start afresh with each session.

#include "core/network/paginated_response.h"
#include "core/state/state.h"
#include "services/ventas_repository.h"

#include <optional>
#include <vector>

// The state the sales list shows: none for every sale, else "completada" or "anulada".
class VentaFiltroEstadoNotifier : public state::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override { return std::nullopt; }
    void set(std::optional<QString> estado) { setState(std::move(estado)); }
};

// The period of the best sellers: "dia", "mes" (at first) or "anio".
class ProductoRankingPeriodoNotifier : public state::Notifier<QString> {
public:
    QString build() override { return QStringLiteral("mes"); }
    void set(QString periodo) { setState(std::move(periodo)); }
};

namespace ventas_providers {

// The one VentasRepository, over the shared client and the local database; made again when
// either of them is.
extern const state::Provider<std::shared_ptr<VentasRepository>> ventasRepositoryProvider;

inline const state::NotifierProvider<VentaFiltroEstadoNotifier> ventaFiltroEstadoProvider{
    {.name = QStringLiteral("ventaFiltroEstadoProvider"), .sessionScoped = true}};
inline const state::NotifierProvider<ProductoRankingPeriodoNotifier> productoRankingPeriodoProvider{
    {.name = QStringLiteral("productoRankingPeriodoProvider"), .sessionScoped = true}};

// The first page of sales for the current state filter.
extern const state::FutureProvider<PaginatedResponse<VentaModel>> ventasListProvider;
// One sale by id, cached per id until invalidated.
extern const state::FutureProviderFamily<VentaModel, QString> ventaDetailProvider;
extern const state::FutureProvider<VentasEstadisticasModel> ventasEstadisticasProvider;
extern const state::FutureProvider<std::vector<EstadisticaMensualModel>> ventasEstadisticasMensualesProvider;
// The best sellers of the current period.
extern const state::FutureProvider<std::vector<ProductoMasVendidoModel>> productosMasVendidosProvider;

} // namespace ventas_providers
