#pragma once

// The sales on the service: creating one, the first page of the list, one sale, the void and
// the statistics. Only creating has an offline path: when the service gives no answer at all,
// or an answer that leaves open whether it recorded the sale (408, 429, 5xx: a gateway's 502
// may follow a recorded sale), the sale is stored in local_ventas and local_venta_items,
// pending, and a "crear_venta" operation is queued under its id, all in one transaction: the
// replay records it once. Any other failure reaches the caller and nothing is stored. Reads never fall back to the local tables. The sales of the answers are
// written through to the local tables (local_mirror).

#include "core/network/paginated_response.h"
#include "core/offline/app_database.h"
#include "models/nueva_venta.h"
#include "models/venta_model.h"
#include "models/ventas_estadisticas_model.h"
#include "services/secure_storage_service.h"
#include "services/ventas_api_service.h"

#include <memory>
#include <vector>

class VentasRepository {
public:
    // The secure storage and the database serve sale creation.
    VentasRepository(std::shared_ptr<VentasApiService> api, std::shared_ptr<SecureStorageService> storage,
                     std::shared_ptr<AppDatabase> database)
        : api_(std::move(api)), storage_(std::move(storage)), database_(std::move(database)) {}

    // Records the sale with POST "/ventas": the articles and quantities only, the service
    // prices it. Its id is made before the first attempt when none is given and sent online
    // too, so a lost answer and the later replay record one sale. Without an answer: the
    // pending local sale, priced from the cart with the local customer's discount. A 2xx whose
    // body is not a sale fails with RespuestaIlegible.
    async::Task<VentaModel> crear(NuevaVenta venta);
    // The pending local sale and its queued operation, as an unanswered sale is stored, without
    // asking the service: a sale of unknown outcome the user chose to leave for the replay.
    async::Task<VentaModel> encolar(NuevaVenta venta);
    // The first page, filtered by state ("completada", "anulada") when one is given.
    async::Task<PaginatedResponse<VentaModel>> listar(std::optional<QString> estado);
    async::Task<VentaModel> ver(QString id);
    // Answers the voided sale; the service's refusal is passed on unchanged.
    async::Task<VentaModel> anular(QString id, QString motivo);
    async::Task<VentasEstadisticasModel> estadisticas();
    // In the service's order.
    async::Task<std::vector<EstadisticaMensualModel>> estadisticasMensuales();
    // `periodo`: "dia", "mes" or "anio". In the service's order.
    async::Task<std::vector<ProductoMasVendidoModel>> productosMasVendidos(QString periodo);

private:
    async::Task<VentaModel> crearOffline(NuevaVenta venta, QString deviceId, OrderedJson pedido);

    std::shared_ptr<VentasApiService> api_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<AppDatabase> database_;
};
