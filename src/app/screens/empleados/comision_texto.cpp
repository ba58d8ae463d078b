/*
 * Turns typed text into a whole percentage from 0 to 100, or nothing.
 */
#include "screens/empleados/comision_texto.h"

#include <QRegularExpression>

namespace comision_texto {

const QString fueraDeRango = QStringLiteral("La comisión tiene que ser un número entero entre 0 y 100.");

std::optional<qint64> leer(const QString &texto) {
    // Needed because toLongLong alone would accept spaces around the number.
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]+$"));
    if (!entero.match(texto).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    // ok is false for digits too long for 64 bits; "+15" passes as 15.
    if (!ok || n < 0 || n > 100) return std::nullopt;
    return n;
}

} // namespace comision_texto
