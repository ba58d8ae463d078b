/*
 * Opens a pairing session with an empty POST, or sends a pairing token in the body, and returns
 * the answer unparsed.
 */
#include "services/sesiones_pos_api_service.h"

async::Task<Json> SesionesPosApiService::crear() {
    const ApiResponse r = co_await client_->postEmpty(QStringLiteral("/sesiones-pos"));
    co_return r.body;
}

async::Task<Json> SesionesPosApiService::parear(QString pairingToken) {
    OrderedJson body;
    body["pairing_token"] = pairingToken;
    const ApiResponse r = co_await client_->post(QStringLiteral("/sesiones-pos/parear"), body);
    co_return r.body;
}
