/*
 * Sends plan and membership operations to the service through the shared client. The helpers above
 * the methods check that a list answer is an array and build the query and the assignment body.
 * Reads and the assignment convert their answers into models, while saving, cancelling, freezing
 * and unfreezing finish once the request succeeds and discard the answer.
 */
#include "services/servicios_repository.h"

#include "core/json/json_read.h"
#include "core/network/api_client.h"
#include "core/network/api_endpoints.h"

namespace {

// Returns the argument itself, so the answer must stay alive while its elements are converted.
const Json &arrayDeServicios(const Json &body) {
    if (!body.is_array()) throw json_read::TypeError("Respuesta inválida: se esperaba una lista");
    return body;
}

QueryParams consultaDeServicios(bool todos) {
    QueryParams query;
    if (todos) query.emplace_back(QStringLiteral("todos"), 1);
    return query;
}

// The strings share one type, so swapped arguments would compile; keep the order in step with the
// call in asignar. The new membership's own id travels as "id", and the plan's as "servicio_id".
OrderedJson cuerpoDeAsignacion(const QString &deviceId, const QString &formaPago, const QString &membresiaId,
                               const std::optional<QString> &mpOrderId, const QString &servicioId) {
    OrderedJson body;
    body["id"] = membresiaId;
    body["servicio_id"] = servicioId;
    body["forma_pago"] = formaPago;
    body["device_id"] = deviceId;
    if (mpOrderId) body["mp_order_id"] = *mpOrderId;
    return body;
}

} // namespace

async::Task<std::vector<ServicioModel>> ServiciosRepository::listar(bool todos) {
    const ApiResponse r = co_await client_->get(QStringLiteral("/gimnasio/servicios"), consultaDeServicios(todos));
    co_return json_read::objects(arrayDeServicios(r.body), ServicioModel::fromJson);
}

// The presence of `id` alone chooses the request: PUT on that plan's path, or POST on the
// collection. The body is sent as it came, without the id being added.
async::Task<void> ServiciosRepository::guardar(std::optional<QString> id, OrderedJson cuerpo) {
    if (id)
        co_await client_->put(ApiEndpoints::servicio(*id), std::move(cuerpo));
    else
        co_await client_->post(QStringLiteral("/gimnasio/servicios"), std::move(cuerpo));
}

async::Task<std::vector<MembresiaModel>> ServiciosRepository::membresiasDe(QString socioId) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::socioMembresias(socioId));
    co_return json_read::objects(arrayDeServicios(r.body), MembresiaModel::fromJson);
}

async::Task<MembresiaModel> ServiciosRepository::asignar(QString deviceId, QString formaPago, QString membresiaId,
                                                         std::optional<QString> mpOrderId, QString servicioId,
                                                         QString socioId) {
    // The member appears only in the path; the remaining values go in the body.
    const ApiResponse r = co_await client_->post(
        ApiEndpoints::socioMembresias(socioId),
        cuerpoDeAsignacion(deviceId, formaPago, membresiaId, mpOrderId, servicioId));
    co_return MembresiaModel::fromJson(r.body);
}

async::Task<void> ServiciosRepository::cancelar(QString membresiaId) {
    co_await client_->postEmpty(ApiEndpoints::membresiaCancelar(membresiaId));
}

async::Task<void> ServiciosRepository::congelar(QString membresiaId) {
    co_await client_->postEmpty(ApiEndpoints::membresiaCongelar(membresiaId));
}

async::Task<void> ServiciosRepository::descongelar(QString membresiaId) {
    co_await client_->postEmpty(ApiEndpoints::membresiaDescongelar(membresiaId));
}
