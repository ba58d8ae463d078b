#pragma once

// Reading a typed commission percentage.

#include <QString>

#include <optional>

namespace comision_texto {

// "La comisión tiene que ser un número entero entre 0 y 100."
extern const QString fueraDeRango;

// The percentage of an already trimmed, non-empty text: digits with an optional sign, from 0
// to 100; none otherwise ("12.5", "10%", "-1", "101", "0x10").
std::optional<qint64> leer(const QString &texto);

} // namespace comision_texto
