#pragma once

// The customers on the service: the search, one customer, create and edit, and its current
// account (with payments), figures and sales. Only creating has an offline path: when the
// service gives no answer at all, the customer is stored in local_clientes, pending, and a
// "crear_cliente" operation is queued; any other failure of any call reaches the caller and
// nothing is stored. A creation makes the customer's id before its first attempt and sends it
// as "id" online too, so a lost answer and the later replay create one customer, not two.
// The customers and sales of successful answers are written through to the local tables.

#include "core/async/stream.h"
#include "core/network/paginated_response.h"
#include "core/offline/app_database.h"
#include "core/offline/escritura_unica.h"
#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"
#include "models/venta_model.h"
#include "services/clientes_api_service.h"
#include "services/secure_storage_service.h"

#include <memory>
#include <optional>

class ClientesRepository {
public:
    ClientesRepository(std::shared_ptr<ClientesApiService> api, std::shared_ptr<SecureStorageService> storage,
                       std::shared_ptr<AppDatabase> database)
        : api_(std::move(api)), storage_(std::move(storage)), database_(std::move(database)) {}

    // The customer search: the first page as the service sends it; "search" only when the text
    // is given and not empty. No offline path.
    async::Task<PaginatedResponse<ClienteModel>> listar(std::optional<QString> search = std::nullopt);
    async::Task<ClienteModel> ver(QString id);
    // `body`: "nombre" required; "dni_cuit", "condicion_iva", "direccion", "telefono", "email",
    // "zona", "porcentaje_descuento", "limite_cuenta_corriente" optional. Sent as it is with
    // "id" after its keys. Without an answer: the pending local customer (its id the one sent).
    async::Task<ClienteModel> crear(OrderedJson body);
    async::Task<ClienteModel> actualizar(QString id, OrderedJson body);
    async::Task<ClienteCuentaCorrienteModel> cuentaCorriente(QString id);
    async::Task<ClienteEstadisticasModel> estadisticas(QString id);
    async::Task<PaginatedResponse<VentaModel>> ventas(QString id);
    // Records a payment of `monto` cents with this computer's device id; answers the account's
    // new balance. The payment's id is kept until an answer comes: the same payment sent again
    // after a lost answer carries it again.
    async::Task<qint64> registrarPago(IntencionDeEscritura intencion, QString id, QString formaPago, qint64 monto,
                                      std::optional<QString> nota);

    // The customers created here without a connection that the service has not accepted yet,
    // by name, live: a new one shows at once, an accepted one leaves.
    async::Stream<std::vector<ClienteModel>> pendientes() const;

private:
    async::Task<ClienteModel> crearOffline(QString id, OrderedJson body);

    std::shared_ptr<ClientesApiService> api_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<AppDatabase> database_;
};
