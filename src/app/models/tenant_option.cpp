/*
 * Reads one business choice from a JSON object, both texts required.
 */
#include "models/tenant_option.h"

#include "core/json/json_read.h"

TenantOption TenantOption::fromJson(const Json &json) {
    return TenantOption{json_read::text(json, "id"), json_read::text(json, "nombre_comercio")};
}
