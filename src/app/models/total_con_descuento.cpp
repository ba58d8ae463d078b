#include "screens/ventas/total_con_descuento.h"

#include <algorithm>
#include <cstdlib>

namespace pos_screen {

qint64 totalConDescuento(qint64 total, int porcentaje) {
    // Integer arithmetic: product / 100 rounded half away from zero.
    const qint64 producto = total * porcentaje;
    const qint64 magnitud = (std::llabs(producto) + 50) / 100;
    const qint64 descuento = producto < 0 ? -magnitud : magnitud;
    return std::clamp<qint64>(total - descuento, 0, std::max<qint64>(total, 0));
}

} // namespace pos_screen
