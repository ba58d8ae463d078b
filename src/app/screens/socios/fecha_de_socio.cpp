/*
 * Rearranges a date by character position, without checking it: "2024-05-31T10:00" becomes
 * "31/05/2024".
 */
#include "screens/socios/fecha_de_socio.h"

namespace socio_detail_screen {

QString fechaDeSocio(const std::optional<QString> &fecha) {
    if (!fecha || fecha->size() < 10) return QString();
    return fecha->mid(8, 2) + QLatin1Char('/') + fecha->mid(5, 2) + QLatin1Char('/') + fecha->left(4);
}

} // namespace socio_detail_screen
