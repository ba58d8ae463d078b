#pragma once

// Quotes on the service. They work online only: nothing is kept locally or queued. Each
// operation raises the client's error when the request fails and json_read::TypeError when the
// answer is not what it must be.

#include "core/network/paginated_response.h"
#include "core/offline/escritura_unica.h"
#include "models/presupuesto_model.h"
#include "models/venta_model.h"
#include "services/presupuestos_api_service.h"
#include "services/secure_storage_service.h"

#include <memory>
#include <optional>
#include <vector>

// What the form sends for a quote, new or edited.
struct DatosPresupuesto {
    std::optional<QString> clienteId;
    std::optional<int> diasValidez; // 7, 15, 30 or 60; none: no expiry
    std::vector<LineaPresupuesto> lineas;
    QString observaciones;          // as typed
    double descuentoPorcentaje = 0; // 0 to 100
};

class PresupuestosRepository {
public:
    PresupuestosRepository(std::shared_ptr<PresupuestosApiService> api, std::shared_ptr<SecureStorageService> storage)
        : api_(std::move(api)), storage_(std::move(storage)) {}

    async::Task<PaginatedResponse<PresupuestoModel>> listar();
    async::Task<PresupuestoModel> ver(QString id);
    async::Task<PresupuestoModel> crear(DatosPresupuesto datos);
    async::Task<PresupuestoModel> actualizar(QString id, DatosPresupuesto datos);
    async::Task<PresupuestoModel> anular(QString id, QString motivo);
    // A new quote with the same lines at today's prices.
    async::Task<PresupuestoModel> duplicar(QString id);
    async::Task<EnlacePresupuesto> enlace(QString id);
    // Sends {"tipo_comprobante": "X", "forma_pago", "device_id"}; answers the new sale. Its id goes
    // first as "id" and is kept until an answer comes: the same conversion sent again after a
    // lost answer carries it.
    async::Task<VentaModel> convertirAVenta(IntencionDeEscritura intencion, QString id, QString formaPago);

    // The body of a create or update: "cliente_id", "dias_validez", "observaciones" (trimmed,
    // null when empty), "descuento_porcentaje" (a real number) and "items", in this order.
    static OrderedJson cuerpo(const DatosPresupuesto &datos);

private:
    std::shared_ptr<PresupuestosApiService> api_;
    std::shared_ptr<SecureStorageService> storage_;
};
