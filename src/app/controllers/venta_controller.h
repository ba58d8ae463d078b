#pragma once

// Turns a charged cart into a sale: online with POST "/ventas", or, when the service gives no
// answer at all, stored locally and queued (VentasRepository::crear). Kept for the session, so
// the last result survives leaving the point of sale. The sale is kept on disk with what it
// sends (venta_en_curso) before its request leaves, and forgotten only when its outcome is
// known: recorded (a 2xx, read or not), refused (400, 404, 409, 422) or queued here. Any other
// end (401, 403, 408, 429, 5xx, no answer once sent, a run ended meanwhile) leaves it kept, to
// be sent again under its id or queued; a 401 also ends the session.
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
    // nothing is emptied. A 2xx whose body is not a sale is recorded: emptied and read again
    // as one, its state the error RespuestaIlegible. A sale that cannot be kept on disk is not
    // sent: its state is that failure.
    async::Task<void> confirmar(NuevaVenta venta);
    // Stores the sale locally and queues it, as an unanswered one is, without asking the
    // service; then as a recorded sale.
    async::Task<void> encolar(NuevaVenta venta);
    // Back to no sale.
    void limpiar();

private:
    // Sends the sale (`enviar`) or queues it, then settles it by how that ended.
    async::Task<void> registrar(NuevaVenta venta, bool enviar);
};

namespace venta_controller {

extern const state::AsyncNotifierProvider<VentaController> ventaControllerProvider;

} // namespace venta_controller
