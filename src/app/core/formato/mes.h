#pragma once

// Calendar months as the reports choose them: a month is held as the date of its first day.

#include <QDate>
#include <QString>

namespace mes {

// The first day of the current local month.
QDate actual();
// The first day of the month of `dia`.
QDate primerDia(const QDate &dia);
// The last day of the month of `dia` (28 February 2025, 29 February 2024, 31 December).
QDate ultimoDia(const QDate &dia);
// The first day of the month before and after; January goes back to December of the year
// before, December on to January of the next.
QDate anterior(const QDate &dia);
QDate siguiente(const QDate &dia);
// "enero" ... "diciembre" for 1 ... 12.
QString nombre(int numero);
// The month's name, a blank and the four-digit year: "marzo 2024".
QString titulo(const QDate &dia);
// Four-digit year, two-digit month and day: "2024-02-01".
QString fechaIso(const QDate &dia);

} // namespace mes
