#pragma once

// Percentages typed by the user.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace porcentaje {

// A whole percent from 0 to 100 as typed, white space around it ignored ("15", " 7 "); none
// otherwise ("15%", "15,5", "15.0", "abc", "-20", "150").
std::optional<qint64> leerEntero(const QString &texto);

// A discount field: empty is 0, otherwise leerEntero.
std::optional<qint64> leerDescuento(const QString &texto);
inline const QString descuentoInvalido = QStringLiteral("El descuento tiene que ser un número entero entre 0 y 100.");

} // namespace porcentaje
