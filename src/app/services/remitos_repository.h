#pragma once

// Delivery notes on the service, online only: nothing is kept locally or queued. Each
// operation raises the client's error when the request fails and json_read::TypeError when the
// answer is not what it must be.

#include "core/network/paginated_response.h"
#include "core/offline/escritura_unica.h"
#include "models/remito_model.h"
#include "models/venta_model.h"
#include "services/remitos_api_service.h"
#include "services/secure_storage_service.h"

#include <memory>
#include <optional>
#include <vector>

// One line of a note being made: an article and how many of it.
struct RemitoLinea {
    QString articuloId;
    qint64 cantidad = 0;
};

class RemitosRepository {
public:
    RemitosRepository(std::shared_ptr<RemitosApiService> api, std::shared_ptr<SecureStorageService> storage)
        : api_(std::move(api)), storage_(std::move(storage)) {}

    async::Task<PaginatedResponse<RemitoModel>> listar();
    async::Task<RemitoModel> ver(QString id);
    // Sends {["cliente_id"], "items": [{"articulo_id", "cantidad"}, ...]}: the customer only when
    // there is one; no prices. Each write's id goes first as "id" and is
    // kept until an answer comes: the same write sent again after a lost answer carries it.
    async::Task<RemitoModel> crear(IntencionDeEscritura intencion, std::optional<QString> clienteId,
                                   std::vector<RemitoLinea> lineas);
    async::Task<RemitoModel> anular(QString id, QString motivo);
    // Sends {"tipo_comprobante": "X", "forma_pago", "device_id"} (the device id obtained first);
    // answers the sale made.
    async::Task<VentaModel> convertirAVenta(IntencionDeEscritura intencion, QString id, QString formaPago);

private:
    std::shared_ptr<RemitosApiService> api_;
    std::shared_ptr<SecureStorageService> storage_;
};
