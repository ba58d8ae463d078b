#pragma once

// Turns a charged cart into a sale: online with POST "/ventas", or, when the service gives no
// answer at all, stored locally and queued (VentasRepository::crear). Kept for the session, so
// the last result survives leaving the point of sale.
//
//   co_await container.read(venta_controller::ventaControllerProvider.notifier())->confirmar(
//       {.formaPago = QStringLiteral("efectivo"), .id = ventaId, .items = lineas});

#include "core/state/state.h"
#include "models/nueva_venta.h"
#include "models/venta_model.h"

#include <optional>

// State: no sale (at first and after limpiar), loading while an attempt runs, the sale the
// last attempt recorded, or its failure. Loading and the failure carry no sale, not even an
// earlier one.
class VentaController : public state::AsyncNotifier<std::optional<VentaModel>> {
public:
    async::Task<std::optional<VentaModel>> build() override;

    // Records the sale. When it is recorded (online or locally) the cart is emptied and the
    // charge in progress forgotten, the state holds the sale, this computer's register is read
    // again and the notices refreshed. Never fails: a failure becomes the error state and
    // nothing is emptied.
    async::Task<void> confirmar(NuevaVenta venta);
    // Back to no sale.
    void limpiar();
};

namespace venta_controller {

extern const state::AsyncNotifierProvider<VentaController> ventaControllerProvider;

} // namespace venta_controller
