#pragma once

// Helpers shared by the money formatters; not for screens.

#include <QString>
#include <QtGlobal>

namespace formato::detail {

// Magnitude of a cents amount, exact also for the smallest qint64.
inline quint64 magnitud(qint64 centavos) {
    return centavos < 0 ? quint64(0) - quint64(centavos) : quint64(centavos);
}

// The two cent digits of a magnitude: 5 -> "05".
inline QString dosDigitos(quint64 magnitud) {
    return QStringLiteral("%1").arg(magnitud % 100, 2, 10, QLatin1Char('0'));
}

} // namespace formato::detail
