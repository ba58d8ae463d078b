#pragma once

// Purchases on the service, online only: nothing is kept locally or queued. Each operation
// raises the client's error when the request fails and json_read::TypeError when the answer
// is not what it must be.

#include "core/network/paginated_response.h"
#include "core/offline/escritura_unica.h"
#include "models/compra_model.h"
#include "services/compras_api_service.h"
#include "services/secure_storage_service.h"

#include <memory>
#include <vector>

// What the purchase form sends.
struct NuevaCompra {
    QString proveedorId;
    QString formaPago;
    bool actualizaCosto = true;
    QString numeroFactura; // trimmed by the form; empty: not sent
    std::vector<CompraItemDraft> items;
};

class ComprasRepository {
public:
    ComprasRepository(std::shared_ptr<ComprasApiService> api, std::shared_ptr<SecureStorageService> storage)
        : api_(std::move(api)), storage_(std::move(storage)) {}

    // The first page of purchases.
    async::Task<PaginatedResponse<CompraModel>> listar();
    async::Task<CompraModel> ver(QString id);
    // Sends {"proveedor_id", "forma_pago", "actualiza_costo", ["numero_factura"], "device_id",
    // "items": [{"articulo_id", "cantidad", "precio_unitario"}, ...]} in this order, the device
    // id obtained first, after the intent's id; answers the purchase the service made.
    async::Task<CompraModel> crear(IntencionDeEscritura intencion, NuevaCompra compra);
    async::Task<CompraModel> anular(QString id, QString motivo);

    // The body of crear with a given device id.
    static OrderedJson cuerpo(const NuevaCompra &compra, const QString &deviceId);

private:
    std::shared_ptr<ComprasApiService> api_;
    std::shared_ptr<SecureStorageService> storage_;
};
