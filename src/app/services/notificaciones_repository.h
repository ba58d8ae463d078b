#pragma once

// The business's notices on the service.

#include "core/async/tasks.h"
#include "models/notificacion_model.h"

#include <memory>

class ApiClient;

class NotificacionesRepository {
public:
    explicit NotificacionesRepository(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET "/notificaciones". The client's error on a failed request, json_read::TypeError on a
    // body that does not read.
    async::Task<NotificacionesModel> listar();

private:
    std::shared_ptr<ApiClient> client_;
};
