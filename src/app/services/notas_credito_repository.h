#pragma once

// Credit notes on the service. Nothing is kept locally and nothing is queued without a
// connection: a request that fails fails. Each operation raises the client's error when the
// request fails and json_read::TypeError when the answer is not what it must be.

#include "core/network/paginated_response.h"
#include "core/offline/escritura_unica.h"
#include "models/nota_credito_model.h"
#include "services/notas_credito_api_service.h"

#include <memory>
#include <vector>

class NotasCreditoRepository {
public:
    explicit NotasCreditoRepository(std::shared_ptr<NotasCreditoApiService> api) : api_(std::move(api)) {}

    // Sends {"motivo", "items": [{"venta_item_id", "cantidad"}, ...]} with the lines in the
    // given order; answers the note the service made. Each write's id goes first as "id" and is
    // kept until an answer comes: the same write sent again after a lost answer carries it.
    async::Task<NotaCreditoModel> crear(IntencionDeEscritura intencion, QString ventaId,
                                        std::vector<NotaCreditoItemDraft> items, QString motivo);
    // The notes of one sale, in the service's order.
    async::Task<std::vector<NotaCreditoModel>> porVenta(QString ventaId);
    // The first page of every note.
    async::Task<PaginatedResponse<NotaCreditoModel>> listar();

private:
    std::shared_ptr<NotasCreditoApiService> api_;
};
