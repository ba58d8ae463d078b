/*
 * Turns quote data into request bodies, sends them through the api service and parses the answers
 * into models. Creating and updating share one body builder, so both send the same keys.
 * Converting to a sale takes a longer path: it obtains the device id, builds the body and sends it
 * through escritura_unica, so that a repeat carries the same id.
 */
#include "services/presupuestos_repository.h"

#include "core/network/api_endpoints.h"
#include "core/network/respuesta_ilegible.h"

OrderedJson PresupuestosRepository::cuerpo(const DatosPresupuesto &datos) {
    OrderedJson body;
    // An unset value keeps its key and goes as null. Both branches are spelled as OrderedJson
    // because the conditional needs one common type.
    body["cliente_id"] = datos.clienteId ? OrderedJson(*datos.clienteId) : OrderedJson(nullptr);
    body["dias_validez"] = datos.diasValidez ? OrderedJson(*datos.diasValidez) : OrderedJson(nullptr);
    // Trimming comes before the empty check, so a note of spaces only goes as null and "  hola "
    // goes as "hola".
    const QString observaciones = datos.observaciones.trimmed();
    body["observaciones"] = observaciones.isEmpty() ? OrderedJson(nullptr) : OrderedJson(observaciones);
    // Always a real number: 10 goes as 10.0.
    body["descuento_porcentaje"] = static_cast<double>(datos.descuentoPorcentaje);
    OrderedJson items = OrderedJson::array();
    for (const LineaPresupuesto &linea : datos.lineas) items.push_back(linea.toJson());
    body["items"] = std::move(items);
    return body;
}

async::Task<PaginatedResponse<PresupuestoModel>> PresupuestosRepository::listar() {
    const Json answer = co_await api_->listar();
    co_return PaginatedResponse<PresupuestoModel>::fromJson(answer, PresupuestoModel::fromJson);
}

async::Task<PresupuestoModel> PresupuestosRepository::ver(QString id) {
    const Json answer = co_await api_->ver(id);
    co_return PresupuestoModel::fromJson(answer);
}

async::Task<PresupuestoModel> PresupuestosRepository::crear(DatosPresupuesto datos) {
    // The body is built and handed to the request before the wait starts, so the temporary it came
    // from is gone by the time this coroutine suspends.
    auto pedido = api_->crear(cuerpo(datos));
    const Json answer = co_await std::move(pedido);
    co_return PresupuestoModel::fromJson(answer);
}

async::Task<PresupuestoModel> PresupuestosRepository::actualizar(QString id, DatosPresupuesto datos) {
    auto pedido = api_->actualizar(id, cuerpo(datos));
    const Json answer = co_await std::move(pedido);
    co_return PresupuestoModel::fromJson(answer);
}

async::Task<PresupuestoModel> PresupuestosRepository::anular(QString id, QString motivo) {
    const Json answer = co_await api_->anular(id, motivo);
    co_return PresupuestoModel::fromJson(answer);
}

async::Task<PresupuestoModel> PresupuestosRepository::duplicar(QString id) {
    const Json answer = co_await api_->duplicar(id);
    co_return PresupuestoModel::fromJson(answer);
}

async::Task<EnlacePresupuesto> PresupuestosRepository::enlace(QString id) {
    const Json answer = co_await api_->enlace(id);
    co_return EnlacePresupuesto::fromJson(answer);
}

async::Task<VentaModel> PresupuestosRepository::convertirAVenta(IntencionDeEscritura intencion, QString id,
                                                                QString formaPago) {
    // Obtained before anything is sent: if this fails, no conversion has been requested.
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    OrderedJson body;
    // The same for each conversion; the caller chooses only the payment method.
    body["tipo_comprobante"] = "X";
    body["forma_pago"] = formaPago;
    body["device_id"] = deviceId;
    // The body handed to the lambda as conId is the one to send, because it carries the write's
    // id. The quote id and the service pointer are captured by copy, since the lambda runs inside
    // another task.
    auto pedido = escritura_unica::enviar(
        std::move(intencion), ApiEndpoints::presupuestoConvertirVenta(id), std::move(body),
        [api = api_, id](OrderedJson conId) { return api->convertirAVenta(id, std::move(conId)); });
    const Json answer = co_await std::move(pedido);
    // The service has already answered at this point, so an error in reading does not mean that
    // the sale was not made.
    co_return respuesta_ilegible::leer(answer, VentaModel::fromJson);
}
