/*
 * Reads the rate leniently: whatever cannot be used falls back to the default instead of failing.
 */
#include "models/alicuota_iva.h"

#include <cmath>

namespace alicuota_iva {

double leer(const Json *value) {
    double rate = kPorDefecto;
    if (value && value->is_number()) {
        rate = value->get<double>();
    } else if (value && value->is_string()) {
        bool ok = false;
        const double parsed = value->get<QString>().toDouble(&ok);
        if (ok) rate = parsed;
    }
    // Text such as "nan" or "inf" converts successfully, so the check comes after both branches.
    return std::isfinite(rate) ? rate : kPorDefecto;
}

} // namespace alicuota_iva
