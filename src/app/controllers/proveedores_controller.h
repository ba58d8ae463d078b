#pragma once

// The suppliers the "Proveedores" section, a supplier's detail and the purchase form's picker
// show: the list by the current search, and per supplier its record, purchases and account.
// Kept for the run until invalidated; reset with the session.

#include "core/network/paginated_response.h"
#include "core/state/state.h"
#include "models/compra_model.h"
#include "models/proveedor_model.h"

// The list's filter; starts without text.
class ProveedorFiltrosNotifier : public state::Notifier<ProveedorFiltros> {
public:
    ProveedorFiltros build() override { return {}; }
    void buscar(const QString &texto) { setState(state().copyWith(texto)); }
};

namespace proveedores_controller {

extern const state::NotifierProvider<ProveedorFiltrosNotifier> proveedorFiltrosProvider;
// The first page of suppliers matching the filter's search; recomputed on every change of it.
extern const state::FutureProvider<PaginatedResponse<ProveedorModel>> proveedoresListProvider;
extern const state::FutureProviderFamily<ProveedorModel, QString> proveedorDetailProvider;
extern const state::FutureProviderFamily<PaginatedResponse<CompraModel>, QString> proveedorComprasProvider;
extern const state::FutureProviderFamily<ProveedorCuentaCorrienteModel, QString> proveedorCuentaCorrienteProvider;

} // namespace proveedores_controller
