#pragma once

// The VAT rate an article carries, in percent.

#include "core/json/json.h"

namespace alicuota_iva {

inline constexpr double kPorDefecto = 21.0;

// A rate given as a number or as a text holding a decimal number with a point: 10.5 and "10.5"
// both read 10.5. Missing (nullptr), null, a text that does not read (such as "10,5"), a value
// that is not finite, or any other kind of value gives 21.
double leer(const Json *value);

} // namespace alicuota_iva
