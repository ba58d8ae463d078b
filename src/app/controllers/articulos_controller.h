#pragma once

// What the catalogue screens watch: the list's search text, the list, one article and one
// article's stock movements. All kept for the whole run; the list, the articles and their
// movements are reset with the session.

#include "core/network/paginated_response.h"
#include "core/state/state.h"
#include "models/articulo_model.h"
#include "models/movimiento_stock_model.h"

#include <optional>
#include <vector>

// The selection of the article list.
struct ArticuloFilters {
    std::optional<QString> search;

    ArticuloFilters copyWith(std::optional<QString> text) const { return ArticuloFilters{std::move(text)}; }
    bool operator==(const ArticuloFilters &) const = default;
};

class ArticuloFiltersNotifier : public state::Notifier<ArticuloFilters> {
public:
    ArticuloFilters build() override { return {}; }
    void set(ArticuloFilters filters) { setState(std::move(filters)); }
};

namespace articulos_controller {

inline const state::NotifierProvider<ArticuloFiltersNotifier> articuloFiltersProvider{
    {.name = QStringLiteral("articuloFiltersProvider"), .sessionScoped = true}};

// The first page of the search for the current filter text.
extern const state::FutureProvider<PaginatedResponse<ArticuloModel>> articulosListProvider;
// Keyed by article id.
extern const state::FutureProviderFamily<ArticuloModel, QString> articuloDetailProvider;
extern const state::FutureProviderFamily<std::vector<MovimientoStockModel>, QString> articuloMovimientosProvider;

} // namespace articulos_controller
