/*
 * Checks that each pairing answer is an object, then reads a session model from it or, when
 * pairing, only its "id" text.
 */
#include "services/sesiones_pos_repository.h"

#include "core/json/json_read.h"

async::Task<SesionPosModel> SesionesPosRepository::crear() {
    const Json answer = co_await api_->crear();
    co_return SesionPosModel::fromJson(json_read::object(answer));
}

async::Task<QString> SesionesPosRepository::parear(QString pairingToken) {
    const Json answer = co_await api_->parear(pairingToken);
    co_return json_read::text(json_read::object(answer), "id");
}
