#pragma once

// The two requests of the synchronisation endpoints, over the shared client (its base URL,
// bearer token, JSON headers and time-outs).

#include "core/network/api_client.h"

#include <memory>
#include <optional>

class SyncApiService {
public:
    explicit SyncApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET /sync/pull, with "since" only when given (sent as the exact text).
    async::Task<ApiResponse> pull(std::optional<QString> since) const;
    // POST /sync/push with {"device_id": deviceId, "changes": changes}.
    async::Task<ApiResponse> push(OrderedJson changes, QString deviceId) const;

private:
    std::shared_ptr<ApiClient> client_;
};
