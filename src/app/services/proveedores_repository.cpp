/*
 * Calls the supplier requests and parses their answers into pages, models or a balance. Most
 * operations are one request and one parse. Recording a payment first obtains the device id, then
 * sends the body through escritura_unica and reads only the new balance from the answer.
 */
#include "services/proveedores_repository.h"

#include "core/json/json_read.h"
#include "core/network/api_endpoints.h"
#include "core/network/respuesta_ilegible.h"
#include "services/cuerpo_de_pago.h"

async::Task<PaginatedResponse<ProveedorModel>> ProveedoresRepository::listar(std::optional<QString> search) {
    const Json answer = co_await api_->listar(search);
    co_return PaginatedResponse<ProveedorModel>::fromJson(answer, ProveedorModel::fromJson);
}

async::Task<ProveedorModel> ProveedoresRepository::ver(QString id) {
    const Json answer = co_await api_->ver(id);
    co_return ProveedorModel::fromJson(answer);
}

async::Task<ProveedorModel> ProveedoresRepository::crear(OrderedJson body) {
    // The body goes on as the caller built it; its keys are not checked before sending.
    const Json answer = co_await api_->crear(std::move(body));
    co_return ProveedorModel::fromJson(answer);
}

async::Task<ProveedorModel> ProveedoresRepository::actualizar(QString id, OrderedJson body) {
    const Json answer = co_await api_->actualizar(id, std::move(body));
    co_return ProveedorModel::fromJson(answer);
}

async::Task<PaginatedResponse<CompraModel>> ProveedoresRepository::compras(QString id) {
    const Json answer = co_await api_->compras(id);
    co_return PaginatedResponse<CompraModel>::fromJson(answer, CompraModel::fromJson);
}

async::Task<ProveedorCuentaCorrienteModel> ProveedoresRepository::cuentaCorriente(QString id) {
    const Json answer = co_await api_->cuentaCorriente(id);
    co_return ProveedorCuentaCorrienteModel::fromJson(answer);
}

async::Task<qint64> ProveedoresRepository::registrarPago(IntencionDeEscritura intencion, QString id, QString formaPago, qint64 monto,
                                                         std::optional<QString> nota) {
    // Must come first because the id is part of the payment's body; a failure here leaves the
    // payment unsent.
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    // The path matches the one api->registrarPago posts to, so keep both the same. The lambda owns
    // copies of the service pointer and supplier id, which keeps them valid while the send is
    // under way.
    auto envio = escritura_unica::enviar(std::move(intencion), ApiEndpoints::proveedorPagos(id),
                                         cuerpo_de_pago::de(deviceId, formaPago, monto, nota),
                                         [api = api_, id](OrderedJson body) { return api->registrarPago(id, std::move(body)); });
    const Json answer = co_await std::move(envio);
    // The balance is a required integer: {"saldo": 25000} gives 25000, and an answer without it is
    // an error even though the service has already replied to the payment.
    co_return respuesta_ilegible::leer(answer, [](const Json &b) { return json_read::integer(json_read::object(b), "saldo"); });
}
