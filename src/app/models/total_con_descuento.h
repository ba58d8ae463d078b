#pragma once

// A customer's discount on the cart's total.

#include <QtGlobal>

namespace total_con_descuento {

// A customer's discount the cart takes: a whole percent from 0 to 100.
bool porcentajeValido(qint64 porcentaje);

// The total after taking `porcentaje` percent off, in cents: the discount is rounded half away
// from zero and the result stays between 0 and the total.
qint64 aplicar(qint64 total, qint64 porcentaje);

} // namespace total_con_descuento
