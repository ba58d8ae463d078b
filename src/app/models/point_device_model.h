#pragma once

// One Mercado Pago Point terminal of the business.

#include "core/json/json.h"

#include <QString>

struct PointDeviceModel {
    QString id; // sent back as "device_id" and shown to the user

    // Strict: "id" must be a text, and "operating_mode", when present, a text or null (its
    // value is not kept); json_read::TypeError otherwise.
    static PointDeviceModel fromJson(const Json &json);

    bool operator==(const PointDeviceModel &) const = default;
};
