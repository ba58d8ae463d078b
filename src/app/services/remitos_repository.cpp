/*
 * Turns delivery-note operations into service requests and parses the JSON answers into models.
 * Listing, viewing and annulling go straight to the API object. The two operations that take an
 * IntencionDeEscritura build an ordered body, give it to escritura_unica::enviar with a callback
 * that does the sending, and read the answer through respuesta_ilegible::leer.
 */
#include "services/remitos_repository.h"

#include "core/network/api_endpoints.h"
#include "core/network/respuesta_ilegible.h"

async::Task<PaginatedResponse<RemitoModel>> RemitosRepository::listar() {
    const Json answer = co_await api_->listar();
    co_return PaginatedResponse<RemitoModel>::fromJson(answer, RemitoModel::fromJson);
}

async::Task<RemitoModel> RemitosRepository::ver(QString id) {
    const Json answer = co_await api_->ver(id);
    co_return RemitoModel::fromJson(answer);
}

async::Task<RemitoModel> RemitosRepository::crear(IntencionDeEscritura intencion, std::optional<QString> clienteId,
                                                 std::vector<RemitoLinea> lineas) {
    OrderedJson body;
    if (clienteId) body["cliente_id"] = *clienteId;
    // Made an array explicitly, so that empty `lineas` send "items": [] and not null.
    OrderedJson items = OrderedJson::array();
    for (const RemitoLinea &l : lineas) {
        OrderedJson item;
        item["articulo_id"] = l.articuloId;
        item["cantidad"] = l.cantidad;
        items.push_back(std::move(item));
    }
    body["items"] = std::move(items);
    // The callback holds its own share of the API object instead of `this`, so sending does not
    // depend on the repository staying alive.
    auto envio = escritura_unica::enviar(std::move(intencion), QStringLiteral("/remitos"), std::move(body),
                                         [api = api_](OrderedJson conId) { return api->crear(std::move(conId)); });
    const Json answer = co_await std::move(envio);
    co_return respuesta_ilegible::leer(answer, RemitoModel::fromJson);
}

async::Task<RemitoModel> RemitosRepository::anular(QString id, QString motivo) {
    const Json answer = co_await api_->anular(id, motivo);
    co_return RemitoModel::fromJson(answer);
}

async::Task<VentaModel> RemitosRepository::convertirAVenta(IntencionDeEscritura intencion, QString id, QString formaPago) {
    // Awaited before the body is built: if storage fails, the error leaves here and no sale is
    // requested.
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    OrderedJson body;
    body["tipo_comprobante"] = "X";
    body["forma_pago"] = formaPago;
    body["device_id"] = deviceId;
    auto envio = escritura_unica::enviar(
        std::move(intencion), ApiEndpoints::remitoConvertirVenta(id), std::move(body),
        [api = api_, id](OrderedJson conId) { return api->convertirAVenta(id, std::move(conId)); });
    const Json answer = co_await std::move(envio);
    co_return respuesta_ilegible::leer(answer, VentaModel::fromJson);
}
