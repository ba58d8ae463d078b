#pragma once

#include "core/network/api_client.h"

#include <memory>

// The pairing-session requests of the point of sale. Each answers the body of the service's
// answer and raises the client's error on a failed request.
class SesionesPosApiService {
public:
    explicit SesionesPosApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    async::Task<Json> crear();
    async::Task<Json> parear(QString pairingToken);

private:
    std::shared_ptr<ApiClient> client_;
};
