/*
 * Reads the purchase answers into models and builds the body of a new purchase. Listing, viewing
 * and cancelling await one call of api_ and parse its answer. Creating takes a longer path: the
 * device id comes from storage, cuerpo puts it in the body, and escritura_unica::enviar gets that
 * body together with the caller's write intent and a callback that posts it.
 */
#include "services/compras_repository.h"

#include "core/network/respuesta_ilegible.h"

OrderedJson ComprasRepository::cuerpo(const NuevaCompra &compra, const QString &deviceId) {
    OrderedJson body;
    body["proveedor_id"] = compra.proveedorId;
    body["forma_pago"] = compra.formaPago;
    body["actualiza_costo"] = compra.actualizaCosto;
    // An empty invoice number leaves the key out of the body instead of sending "".
    if (!compra.numeroFactura.isEmpty()) body["numero_factura"] = compra.numeroFactura;
    body["device_id"] = deviceId;
    OrderedJson items = OrderedJson::array();
    for (const CompraItemDraft &item : compra.items) {
        OrderedJson linea;
        linea["articulo_id"] = item.articulo.id;
        linea["cantidad"] = item.cantidad;
        linea["precio_unitario"] = item.precioUnitario;
        items.push_back(std::move(linea));
    }
    body["items"] = std::move(items);
    return body;
}

async::Task<PaginatedResponse<CompraModel>> ComprasRepository::listar() {
    const Json answer = co_await api_->listar();
    co_return PaginatedResponse<CompraModel>::fromJson(answer, CompraModel::fromJson);
}

async::Task<CompraModel> ComprasRepository::ver(QString id) {
    const Json answer = co_await api_->ver(id);
    co_return CompraModel::fromJson(answer);
}

async::Task<CompraModel> ComprasRepository::crear(IntencionDeEscritura intencion, NuevaCompra compra) {
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    // The callback captures a copy of the shared pointer and not `this`, so the API service stays
    // alive for as long as the callback does.
    auto envio = escritura_unica::enviar(std::move(intencion), QStringLiteral("/compras"), cuerpo(compra, deviceId),
                                         [api = api_](OrderedJson body) { return api->crear(std::move(body)); });
    const Json answer = co_await std::move(envio);
    co_return respuesta_ilegible::leer(answer, CompraModel::fromJson);
}

async::Task<CompraModel> ComprasRepository::anular(QString id, QString motivo) {
    const Json answer = co_await api_->anular(id, motivo);
    co_return CompraModel::fromJson(answer);
}
