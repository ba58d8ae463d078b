#include "models/total_con_descuento.h"

#include <algorithm>
#include <cstdlib>

namespace total_con_descuento {

bool porcentajeValido(qint64 porcentaje) { return porcentaje >= 0 && porcentaje <= 100; }

qint64 aplicar(qint64 total, qint64 porcentaje) {
    // Below 0 takes nothing off and above 100 everything: bounded first, so the product fits.
    porcentaje = std::clamp<qint64>(porcentaje, 0, 100);
    // Integer arithmetic: product / 100 rounded half away from zero.
    const qint64 producto = total * porcentaje;
    const qint64 magnitud = (std::llabs(producto) + 50) / 100;
    const qint64 descuento = producto < 0 ? -magnitud : magnitud;
    return std::clamp<qint64>(total - descuento, 0, std::max<qint64>(total, 0));
}

} // namespace total_con_descuento
