#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace formato {

// Money text of an amount in pesos (callers holding cents pass cents / 100.0):
// "$ 1.234,50", "-$ 1.500,25", "$ 1.234" (no cents part when the cents are zero).
// The amount is first rounded to whole cents, halves away from zero; the rest works on the
// integer. NaN counts as 0; amounts beyond the 64-bit range of cents are clamped to it.
QString pesos(double amount);

// "martes 5 de marzo": weekday, day of month and month, in Spanish, lower case. The date is
// taken as given (pass the local date). Empty for an invalid date.
QString fechaLarga(const QDate &date);

// "05/03/2025": day and month with two digits, the year as is. Empty for an invalid date.
QString fechaCorta(const QDate &date);
// "05/03/2025 09:07": fechaCorta, a blank, hour (0 to 23) and minute with two digits.
QString fechaHoraCorta(const QDateTime &moment);

// "Buen día" before 13 h, "Buenas tardes" from 13 to 19 h, "Buenas noches" from 20 h on.
QString saludo(const QTime &time);

} // namespace formato
