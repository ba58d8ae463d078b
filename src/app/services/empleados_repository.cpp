/*
 * Converts employee answers into models and shapes the updates. The four cambiar methods each wrap
 * their value in a one-key object and pass it to the private actualizar, the single place where an
 * update is sent and its answer parsed.
 */
#include "services/empleados_repository.h"

#include "core/formato/mes.h"
#include "core/json/json_read.h"

namespace {

// For the key "role" and the value "admin" this gives {"role": "admin"}. A second key here would
// make each small change overwrite another field as well.
OrderedJson cambioDeEmpleado(const char *key, OrderedJson value) {
    OrderedJson body;
    body[key] = std::move(value);
    return body;
}

OrderedJson listaDePermisos(const QStringList &items) {
    // Starting from array() makes an empty permission list go out as [], where a default-made
    // value would be null.
    OrderedJson list = OrderedJson::array();
    for (const QString &item : items) list.push_back(item);
    return list;
}

} // namespace

async::Task<std::vector<EmpleadoModel>> EmpleadosRepository::listar() {
    const Json body = co_await api_->listar();
    // Refuses an answer that is not an array before any employee is read.
    if (!body.is_array()) throw json_read::TypeError("Respuesta inválida: se esperaba una lista de empleados");
    co_return json_read::objects(body, EmpleadoModel::fromJson);
}

async::Task<EmpleadoModel> EmpleadosRepository::crear(std::optional<qint64> comision, QString email, QString name,
                                                      QString password, QString role) {
    const Json body = co_await api_->crear(comision, email, name, password, role);
    co_return EmpleadoModel::fromJson(body);
}

async::Task<EmpleadoModel> EmpleadosRepository::actualizar(QString id, OrderedJson body) {
    const Json answer = co_await api_->actualizar(id, body);
    co_return EmpleadoModel::fromJson(answer);
}

async::Task<EmpleadoModel> EmpleadosRepository::cambiarRole(QString id, QString role) {
    // Not a coroutine itself: it builds the body at once and returns the task of actualizar, as do
    // the three methods below.
    return actualizar(id, cambioDeEmpleado("role", role));
}

async::Task<EmpleadoModel> EmpleadosRepository::cambiarEstado(QString id, QString status) {
    return actualizar(id, cambioDeEmpleado("status", status));
}

async::Task<EmpleadoModel> EmpleadosRepository::cambiarComision(QString id, std::optional<qint64> porcentaje) {
    // None becomes an explicit null under the key, not a missing key, so the request still names
    // the field to clear.
    const OrderedJson valor = porcentaje ? OrderedJson(*porcentaje) : OrderedJson();
    return actualizar(id, cambioDeEmpleado("comision_porcentaje", valor));
}

async::Task<EmpleadoModel> EmpleadosRepository::cambiarPermisos(QString id, QStringList permisos) {
    return actualizar(id, cambioDeEmpleado("permisos", listaDePermisos(permisos)));
}

async::Task<ComisionesReporteModel> EmpleadosRepository::comisiones(QDate desde, QDate hasta) {
    const Json body = co_await api_->comisiones(mes::fechaIso(desde), mes::fechaIso(hasta));
    co_return ComisionesReporteModel::fromJson(body);
}
