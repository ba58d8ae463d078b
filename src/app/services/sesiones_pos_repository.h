#pragma once

// The pairing sessions of the point of sale with a phone. Both operations raise the client's
// error on a failed request and json_read::TypeError on a malformed answer.

#include "models/sesion_pos_model.h"
#include "services/sesiones_pos_api_service.h"

#include <memory>

class SesionesPosRepository {
public:
    explicit SesionesPosRepository(std::shared_ptr<SesionesPosApiService> api) : api_(std::move(api)) {}

    // A new session: its id and pairing token.
    async::Task<SesionPosModel> crear();
    // Confirms that the session of `pairingToken` is still valid; answers the answer's "id".
    async::Task<QString> parear(QString pairingToken);

private:
    std::shared_ptr<SesionesPosApiService> api_;
};
