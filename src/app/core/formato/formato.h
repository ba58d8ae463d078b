#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace formato {

// Money text of an amount in pesos (callers holding cents pass cents / 100.0):
// "$ 1.234,50", "-$ 1.500,25", "$ 1.234" (no cents part when the cents are zero).
// The amount is first rounded to whole cents, halves away from zero; the rest works on the
// integer. NaN counts as 0; amounts beyond the 64-bit range of cents are clamped to it.
QString pesos(double amount);

// "martes 5 de marzo": weekday, day of month and month, in Spanish, lower case. The date is
// taken as given (pass the local date). Empty for an invalid date.
QString fechaLarga(const QDate &date);

// Two-digit day and month, the full year: "05/03/2025". Empty for none or an invalid date.
QString fechaCorta(const std::optional<QDate> &date);
// The same with two-digit hour (0 to 23) and minute: "05/03/2025 09:07". The date-time is
// shown as it is held (pass local time). Empty for none or an invalid one.
QString fechaHoraCorta(const std::optional<QDateTime> &dateTime);

// "Buen día" before 13 h, "Buenas tardes" from 13 to 19 h, "Buenas noches" from 20 h on.
QString saludo(const QTime &time);

} // namespace formato
