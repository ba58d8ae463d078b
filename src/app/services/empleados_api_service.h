#pragma once

#include "core/network/api_client.h"

#include <QStringList>

#include <memory>
#include <optional>

// The requests of the employees section. Each answers the body of the service's answer.
class EmpleadosApiService {
public:
    explicit EmpleadosApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET /empleados.
    async::Task<Json> listar();
    // POST /empleados with "name", "email", "password", "role", "comision_porcentaje" (null
    // for none).
    async::Task<Json> crear(std::optional<qint64> comision, QString email, QString name, QString password,
                            QString role);
    // PUT /empleados/{id} with `body` as given.
    async::Task<Json> actualizar(QString id, OrderedJson body);
    // GET /empleados/comisiones?desde=...&hasta=... (dates as "2024-02-01").
    async::Task<Json> comisiones(QString desde, QString hasta);

private:
    std::shared_ptr<ApiClient> client_;
};
