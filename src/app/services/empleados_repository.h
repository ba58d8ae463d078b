#pragma once

// The employees of the business on the service: the only thing the employees screens call.
// Every operation fails with the request's error, or with json_read::TypeError when the
// answer is not what it should be.

#include "models/comision_empleado_model.h"
#include "models/empleado_model.h"
#include "services/empleados_api_service.h"

#include <QDate>

class EmpleadosRepository {
public:
    explicit EmpleadosRepository(std::shared_ptr<EmpleadosApiService> api) : api_(std::move(api)) {}

    // The answer must be a plain array; kept in the service's order.
    async::Task<std::vector<EmpleadoModel>> listar();
    async::Task<EmpleadoModel> crear(std::optional<qint64> comision, QString email, QString name, QString password,
                                     QString role);
    // Each update sends exactly one key.
    async::Task<EmpleadoModel> cambiarRole(QString id, QString role);
    async::Task<EmpleadoModel> cambiarEstado(QString id, QString status);
    // None clears the commission (sent as null).
    async::Task<EmpleadoModel> cambiarComision(QString id, std::optional<qint64> porcentaje);
    async::Task<EmpleadoModel> cambiarPermisos(QString id, QStringList permisos);
    // The report between two days, both sent as dates only.
    async::Task<ComisionesReporteModel> comisiones(QDate desde, QDate hasta);

private:
    async::Task<EmpleadoModel> actualizar(QString id, OrderedJson body);

    std::shared_ptr<EmpleadosApiService> api_;
};
