#pragma once

// The catalogue: every read and write of articles goes through here. The search keeps working
// without a connection by searching the local copy. The articles of the service's answers
// (the search page, one article, a created or edited one) are written through to
// local_articulos (local_mirror).

#include "core/network/paginated_response.h"
#include "core/offline/app_database.h"
#include "core/offline/escritura_unica.h"
#include "models/articulo_model.h"
#include "models/articulos_import_result.h"
#include "models/movimiento_stock_model.h"
#include "models/producto_lookup_result.h"
#include "services/articulos_api_service.h"

#include <memory>
#include <vector>

class ArticulosRepository {
public:
    ArticulosRepository(std::shared_ptr<ArticulosApiService> api, std::shared_ptr<AppDatabase> database)
        : api_(std::move(api)), database_(std::move(database)) {}

    // The first page of the service's search. When no answer comes at all, the rows of
    // local_articulos whose description, barcode or internal code contain the trimmed text
    // instead (page 1 of 1). An error answer or a malformed one fails as it is; a request
    // aborted through `cancelacion` fails with SolicitudCancelada and reads nothing local.
    async::Task<PaginatedResponse<ArticuloModel>> listar(std::optional<QString> search,
                                                         std::shared_ptr<Cancelacion> cancelacion = {});
    async::Task<ArticuloModel> ver(QString id);
    async::Task<ArticuloModel> crear(OrderedJson data);
    async::Task<ArticuloModel> actualizar(QString id, OrderedJson data);
    // None when the service answers 404; every other failure is passed on.
    async::Task<std::optional<ProductoLookupResult>> buscarPorCodigo(QString codigo);
    // Sends {"id", "cantidad", "nota"}, "id" the intent's (and so does a bulk update).
    async::Task<void> ajustarStock(IntencionDeEscritura intencion, QString id, qint64 cantidad, QString nota);
    // In the order received.
    async::Task<std::vector<MovimientoStockModel>> movimientos(QString id);
    // The CSV bytes as the service sends them; empty for an answer without a body.
    async::Task<QByteArray> exportar();
    async::Task<ArticulosImportResult> importar(QByteArray bytes, QString fileName);
    // Sends {"id", "marca", "rubro", "campo", "tipo", "valor"}, an absent brand or category as
    // null; answers how many articles were updated.
    async::Task<qint64> actualizarPreciosMasivo(IntencionDeEscritura intencion, QString campo, std::optional<QString> marca,
                                                std::optional<QString> rubro, QString tipo, qint64 valor);

private:
    async::Task<PaginatedResponse<ArticuloModel>> listarOffline(std::optional<QString> search);

    std::shared_ptr<ArticulosApiService> api_;
    std::shared_ptr<AppDatabase> database_;
};
