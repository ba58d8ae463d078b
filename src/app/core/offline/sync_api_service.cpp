/*
 * Builds the pull and push requests and returns the shared client's task as it is, without reading
 * the answer or handling its errors.
 */
#include "core/offline/sync_api_service.h"

namespace {

OrderedJson pushBody(OrderedJson changes, const QString &deviceId) {
    OrderedJson body = OrderedJson::object();
    body["device_id"] = deviceId;
    body["changes"] = std::move(changes);
    return body;
}

} // namespace

async::Task<ApiResponse> SyncApiService::pull(std::optional<QString> since) const {
    QueryParams query;
    // A text that is present but empty is still sent.
    if (since) query.emplace_back(QStringLiteral("since"), *since);
    return client_->get(QStringLiteral("/sync/pull"), std::move(query));
}

async::Task<ApiResponse> SyncApiService::push(OrderedJson changes, QString deviceId) const {
    return client_->post(QStringLiteral("/sync/push"), pushBody(std::move(changes), deviceId));
}
