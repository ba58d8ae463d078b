#pragma once

// The business's notices on the service, and the missing-stock report they lead to.

#include "core/async/tasks.h"
#include "models/faltantes_model.h"
#include "models/notificacion_model.h"

#include <memory>

class ApiClient;

class NotificacionesRepository {
public:
    explicit NotificacionesRepository(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET "/notificaciones". The client's error on a failed request, json_read::TypeError on a
    // body that does not read.
    async::Task<NotificacionesModel> listar();
    // GET "/articulos/stock-bajo". Fails with the request's error, or json_read::TypeError when
    // the answer is not a report.
    async::Task<FaltantesModel> faltantes();

private:
    std::shared_ptr<ApiClient> client_;
};
