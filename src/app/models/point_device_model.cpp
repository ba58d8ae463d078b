/*
 * Keeps the terminal's id and reads the operating mode only to check its type.
 */
#include "models/point_device_model.h"

#include "core/json/json_read.h"

PointDeviceModel PointDeviceModel::fromJson(const Json &json) {
    PointDeviceModel out{json_read::text(json, "id")};
    json_read::optText(json, "operating_mode");
    return out;
}
