/*
 * Makes two GET requests directly on the shared client, with no api service in between, and parses
 * each body into its model.
 */
#include "services/notificaciones_repository.h"

#include "core/network/api_client.h"

async::Task<NotificacionesModel> NotificacionesRepository::listar() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/notificaciones"));
    co_return NotificacionesModel::fromJson(r.body);
}

async::Task<FaltantesModel> NotificacionesRepository::faltantes() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/articulos/stock-bajo"));
    co_return FaltantesModel::fromJson(r.body);
}
