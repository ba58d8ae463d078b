/*
 * Reads typed whole percentages from 0 to 100; a blank text counts as 0 for a discount but is
 * refused by leerEntero.
 */
#include "core/formato/porcentaje.h"

#include <QRegularExpression>

namespace porcentaje {

std::optional<qint64> leerEntero(const QString &texto) {
    // Three digits at most, so the conversion cannot overflow; "007" reads as 7.
    static const QRegularExpression entero(QStringLiteral("^[0-9]{1,3}$"));
    const QString t = texto.trimmed();
    if (!entero.match(t).hasMatch()) return std::nullopt;
    const qint64 valor = t.toLongLong();
    if (valor > 100) return std::nullopt;
    return valor;
}

std::optional<qint64> leerDescuento(const QString &texto) {
    if (texto.trimmed().isEmpty()) return 0;
    return leerEntero(texto);
}

} // namespace porcentaje
