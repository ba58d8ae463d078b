#pragma once

// A pairing session of the point of sale with a phone, as the service creates it.

#include "core/json/json.h"

#include <QString>

struct SesionPosModel {
    QString id;           // names the realtime channel
    QString pairingToken; // goes into the QR code; kept to re-validate the session

    // Strict: "id" and "pairing_token" must be texts (json_read::TypeError otherwise).
    static SesionPosModel fromJson(const Json &json);

    bool operator==(const SesionPosModel &) const = default;
};
