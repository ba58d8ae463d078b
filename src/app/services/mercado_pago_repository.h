#pragma once

// The business's Mercado Pago account and its Point terminals and charges, all reached through
// the service. Keeps nothing between calls. Every operation raises the client's error when the
// request fails and json_read::TypeError when a required key is missing or of another type.

#include "core/network/paginated_response.h"
#include "models/point_cobro_model.h"
#include "models/point_device_model.h"
#include "models/point_payment_estado.h"
#include "services/mercado_pago_api_service.h"

#include <memory>
#include <optional>
#include <vector>

class MercadoPagoRepository {
public:
    explicit MercadoPagoRepository(std::shared_ptr<MercadoPagoApiService> api) : api_(std::move(api)) {}

    // The requests themselves; the integrated-mode switch has no wrapper here.
    MercadoPagoApiService &api() const { return *api_; }

    async::Task<bool> estaConectado();
    // The page where the business authorises the link, exactly as the service gave it. It comes
    // from outside: open it in the browser only when it is https.
    async::Task<QString> obtenerUrlDeConexion();
    async::Task<void> desconectar();

    // Terminals already in integrated mode ("devices"), in the service's order.
    async::Task<std::vector<PointDeviceModel>> listarDispositivos();
    // The account's other terminals ("otros_dispositivos"); none when the key is absent or null.
    async::Task<std::vector<PointDeviceModel>> listarDispositivosNoIntegrados();

    // Creates a payment intent for `monto` cents on the terminal; answers its id. `id` is the
    // intent's client id: asked again with it, the service answers the intent it already made.
    async::Task<QString> crearCobro(QString id, QString deviceId, qint64 monto);
    // Reads the intent's "status" (text or null): FINISH or APPROVED first, then ERROR, CANCEL or
    // REJECT, as substrings of the upper-cased text; anything else is still open.
    async::Task<PointPaymentEstado> consultarEstado(QString intentId);
    async::Task<void> cancelarCobro(QString deviceId, QString intentId);

    // One page of charges; `estado` filters by state, `sinVenta` asks for charges without a sale.
    async::Task<PaginatedResponse<PointCobroModel>> listarCobros(std::optional<QString> estado, qint64 page,
                                                                 bool sinVenta);

private:
    std::shared_ptr<MercadoPagoApiService> api_;
};
