#pragma once

// Suppliers on the service, their purchases and their current account with its payments.
// Online only: nothing is kept locally or queued. Each operation raises the client's error when
// the request fails and json_read::TypeError when the answer is not what it must be. Lists are
// the first page the service answers.

#include "core/network/paginated_response.h"
#include "core/offline/escritura_unica.h"
#include "models/compra_model.h"
#include "models/proveedor_model.h"
#include "services/proveedores_api_service.h"
#include "services/secure_storage_service.h"

#include <memory>
#include <optional>

class ProveedoresRepository {
public:
    ProveedoresRepository(std::shared_ptr<ProveedoresApiService> api, std::shared_ptr<SecureStorageService> storage)
        : api_(std::move(api)), storage_(std::move(storage)) {}

    async::Task<PaginatedResponse<ProveedorModel>> listar(std::optional<QString> search = std::nullopt);
    async::Task<ProveedorModel> ver(QString id);
    async::Task<ProveedorModel> crear(OrderedJson body);
    async::Task<ProveedorModel> actualizar(QString id, OrderedJson body);
    async::Task<PaginatedResponse<CompraModel>> compras(QString id);
    async::Task<ProveedorCuentaCorrienteModel> cuentaCorriente(QString id);
    // Records a payment of `monto` cents with this computer's device id (obtained first);
    // answers the account's new balance. The payment's id is kept until an answer comes: the
    // same payment sent again after a lost answer carries it again.
    async::Task<qint64> registrarPago(IntencionDeEscritura intencion, QString id, QString formaPago, qint64 monto,
                                      std::optional<QString> nota);

private:
    std::shared_ptr<ProveedoresApiService> api_;
    std::shared_ptr<SecureStorageService> storage_;
};
