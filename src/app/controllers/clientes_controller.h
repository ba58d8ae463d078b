#pragma once

// What the customer screens watch: the list with its filter, and per customer its record,
// current account, figures and sales. All kept for the whole run: they change only when
// someone invalidates them (the list also when its filter changes, and when a customer created
// here without a connection was accepted by the service).

#include "core/network/paginated_response.h"
#include "core/state/state.h"
#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"
#include "models/venta_model.h"

#include <vector>

// The selection of the customer list. No criteria are set yet: the list is the unfiltered
// first page.
struct ClienteFilters {
    bool operator==(const ClienteFilters &) const = default;
};

class ClienteFiltersNotifier : public state::Notifier<ClienteFilters> {
public:
    ClienteFilters build() override { return {}; }
    void set(ClienteFilters filters) { setState(std::move(filters)); }
};

namespace clientes_controller {

inline const state::NotifierProvider<ClienteFiltersNotifier> clienteFiltersProvider{
    {.name = QStringLiteral("clienteFiltersProvider"), .sessionScoped = true}};

// The first page of customers (no search).
extern const state::FutureProvider<PaginatedResponse<ClienteModel>> clientesListProvider;
// The customers created here without a connection and not yet accepted by the service, live.
extern const state::StreamProvider<std::vector<ClienteModel>> clientesPendientesProvider;
// Keyed by customer id.
extern const state::FutureProviderFamily<ClienteModel, QString> clienteDetailProvider;
extern const state::FutureProviderFamily<ClienteCuentaCorrienteModel, QString> clienteCuentaCorrienteProvider;
extern const state::FutureProviderFamily<ClienteEstadisticasModel, QString> clienteEstadisticasProvider;
extern const state::FutureProviderFamily<PaginatedResponse<VentaModel>, QString> clienteVentasProvider;

} // namespace clientes_controller
