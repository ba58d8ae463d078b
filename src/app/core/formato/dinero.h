#pragma once

// Plain money text and typed amounts. Money is always a qint64 number of cents.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace dinero {

// "$" + the pesos with exactly two decimals, a point as decimal separator and no grouping;
// a negative amount has its minus after the "$": 123456 -> "$1234.56", -1250 -> "$-12.50",
// -5 -> "$-0.05", 0 -> "$0.00". Works on the integer; no rounding, no locale.
QString texto(qint64 centavos);

// Cents of an amount typed by the user, read exactly (no floating point):
//  - surrounding white space is ignored; an optional leading "-" or "+";
//  - digits with at most one decimal separator, "," or "." ("12,5", "12.50", ".5", "5.");
//  - more than two decimals are rounded to cents, halves away from zero ("0,125" -> 13,
//    "-0.125" -> -13, "1.005" -> 101);
//  - refused (nullopt) when empty, when anything else is present (thousands separators,
//    exponents, "NaN", "Infinity", inner spaces) or when the cents do not fit in qint64.
std::optional<qint64> parsear(const QString &typed);

} // namespace dinero
