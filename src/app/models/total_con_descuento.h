#pragma once

#include <QtGlobal>

namespace pos_screen {

// The total after taking `porcentaje` percent off, in cents: the discount is rounded half away
// from zero and the result stays between 0 and the total.
qint64 totalConDescuento(qint64 total, int porcentaje);

} // namespace pos_screen
