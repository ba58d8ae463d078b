#pragma once

// The sales on the service: the first page of the list, one sale, the void and the statistics.
// Every read goes to the service; none falls back to the local tables. The sales of the
// answers are written through to local_ventas and local_venta_items (local_mirror).

#include "core/network/paginated_response.h"
#include "core/offline/app_database.h"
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
    std::shared_ptr<VentasApiService> api_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<AppDatabase> database_;
};
