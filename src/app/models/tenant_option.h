#pragma once

// One business a user may enter, offered when the user belongs to several.

#include "core/json/json.h"

#include <QString>

struct TenantOption {
    QString id;
    QString nombreComercio;

    // Strict: "id" and "nombre_comercio" must be texts (json_read::TypeError otherwise).
    static TenantOption fromJson(const Json &json);

    bool operator==(const TenantOption &) const = default;
};
