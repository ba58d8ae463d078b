/*
 * Builds the body of a credit note, sends it and parses the answers into models. Creation passes
 * through escritura_unica, which puts the write's id into the body before the api service posts
 * it; the two listings are plain reads.
 */
#include "services/notas_credito_repository.h"

#include "core/json/json_read.h"
#include "core/network/api_endpoints.h"
#include "core/network/respuesta_ilegible.h"

namespace {

OrderedJson cuerpoDeNotaCredito(const std::vector<NotaCreditoItemDraft> &items, const QString &motivo) {
    OrderedJson body;
    body["motivo"] = motivo;
    // Made an array up front, so that an empty item list goes as [] and not as null.
    OrderedJson lineas = OrderedJson::array();
    for (const NotaCreditoItemDraft &item : items) {
        OrderedJson linea;
        linea["venta_item_id"] = item.ventaItemId;
        linea["cantidad"] = item.cantidad;
        lineas.push_back(std::move(linea));
    }
    body["items"] = std::move(lineas);
    return body;
}

} // namespace

async::Task<NotaCreditoModel> NotasCreditoRepository::crear(IntencionDeEscritura intencion, QString ventaId,
                                                            std::vector<NotaCreditoItemDraft> items, QString motivo) {
    // The path named here is the one api->crear posts to, so change them together. The lambda
    // holds its own copies of the service pointer and sale id, and does not rely on this object
    // when it runs.
    auto envio = escritura_unica::enviar(
        std::move(intencion), ApiEndpoints::ventaNotasCredito(ventaId), cuerpoDeNotaCredito(items, motivo),
        [api = api_, ventaId](OrderedJson conId) { return api->crear(ventaId, std::move(conId)); });
    const Json answer = co_await std::move(envio);
    co_return respuesta_ilegible::leer(answer, NotaCreditoModel::fromJson);
}

async::Task<std::vector<NotaCreditoModel>> NotasCreditoRepository::porVenta(QString ventaId) {
    const Json answer = co_await api_->porVenta(ventaId);
    // The list must be the whole body: an object wrapping it, as a page would be, is refused here.
    // An empty array passes and gives no notes.
    if (!answer.is_array()) throw json_read::TypeError("Respuesta inválida: se esperaba una lista de notas de crédito");
    co_return json_read::objects(answer, NotaCreditoModel::fromJson);
}

async::Task<PaginatedResponse<NotaCreditoModel>> NotasCreditoRepository::listar() {
    const Json answer = co_await api_->listar();
    co_return PaginatedResponse<NotaCreditoModel>::fromJson(answer, NotaCreditoModel::fromJson);
}
