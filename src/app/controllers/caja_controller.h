#pragma once

// This computer's open cash register for the session, shared by the register screen, the
// home dashboard, the point of sale and the membership charge; and the register history. Both
// are reset with the session.
//
//   auto caja = co_await container.read(caja_controller::cajaControllerProvider.notifier())->refresh();

#include "core/network/paginated_response.h"
#include "core/offline/escritura_unica.h"
#include "core/state/state.h"
#include "models/caja_model.h"

#include <optional>

// State: this device's period, or none when it has no open register. A period whose estado is
// not "abierta" counts as none. A read answered after a later call began (a write, another
// read) is dropped.
// Every read settles the kept openings the period read shows were made (caja_inciertas).
class CajaController : public state::AsyncNotifier<std::optional<CajaModel>> {
public:
    async::Task<std::optional<CajaModel>> build() override;

    // Loading, then the period (or none) read again, or the failure as the error state. Never
    // fails; completes once the new state is set.
    async::Task<void> refresh();
    // Opens the register; the state holds the new period, then the reload. A failure reaches
    // the caller and leaves the state as it was.
    async::Task<void> abrir(IntencionDeEscritura intencion, qint64 montoInicial);
    // Closes the register; the state becomes none. Answers the closed period. A failure
    // reaches the caller and leaves the state as it was.
    async::Task<CajaModel> cerrar(qint64 montoFinalDeclarado);
    // Records a movement, then reloads. A failure reaches the caller.
    async::Task<void> registrarMovimiento(IntencionDeEscritura intencion, qint64 monto, QString nota, QString tipo);

private:
    // The write's answer; when it failed in a way the service may have acted on, the register
    // is read again before the failure is handed on.
    template <typename T> async::Task<T> releerSiQuizaSeHizo(async::Task<T> escritura);
};

namespace caja_controller {

// Kept for the session.
extern const state::AsyncNotifierProvider<CajaController> cajaControllerProvider;

// The first page of register periods of the business. Kept for the session; it changes only
// when invalidated (its page's refresh, a remote close).
extern const state::FutureProvider<PaginatedResponse<CajaModel>> cajaHistorialProvider;

} // namespace caja_controller
