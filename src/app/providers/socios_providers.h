#pragma once

// Providers of the members section: the repository, the list's search text, the first page
// for that text, and one member and its change history by id. The records and the search text
// are reset with the session.

#include "core/network/paginated_response.h"
#include "core/state/state.h"
#include "services/socios_repository.h"

#include <memory>

// The members list's search text; "" at first.
class SocioBusquedaNotifier : public state::Notifier<QString> {
public:
    QString build() override { return QString(); }
    void set(QString texto) { setState(std::move(texto)); }
};

namespace socios_providers {

// Over the shared client (watched: a new client, a new repository).
extern const state::Provider<std::shared_ptr<SociosRepository>> sociosRepositoryProvider;

inline const state::NotifierProvider<SocioBusquedaNotifier> socioBusquedaProvider{
    {.name = QStringLiteral("socioBusquedaProvider"), .sessionScoped = true}};

// The first page for the search text; asked again whenever the text changes.
extern const state::FutureProvider<PaginatedResponse<SocioModel>> sociosListProvider;
extern const state::FutureProviderFamily<SocioModel, QString> socioDetailProvider;
extern const state::FutureProviderFamily<PaginatedResponse<SocioCambioModel>, QString> socioHistorialProvider;

} // namespace socios_providers
