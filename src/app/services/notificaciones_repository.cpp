#include "services/notificaciones_repository.h"

async::Task<FaltantesModel> NotificacionesRepository::faltantes() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/articulos/stock-bajo"));
    co_return FaltantesModel::fromJson(r.body);
}
