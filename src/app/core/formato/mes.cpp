/*
 * Month arithmetic and names on plain dates; moving between months starts from the first day.
 */
#include "core/formato/mes.h"

#include "core/async/timers.h"

namespace mes {

// Converted to local time before taking the date, since near midnight the month may differ from
// UTC's.
QDate actual() { return primerDia(async::now().toLocalTime().date()); }

QDate primerDia(const QDate &dia) { return QDate(dia.year(), dia.month(), 1); }

QDate ultimoDia(const QDate &dia) { return QDate(dia.year(), dia.month(), dia.daysInMonth()); }

// Going to the first day before subtracting keeps day lengths out of it: 31 March becomes 1 March,
// then 1 February.
QDate anterior(const QDate &dia) { return primerDia(dia).addMonths(-1); }

QDate siguiente(const QDate &dia) { return primerDia(dia).addMonths(1); }

QString nombre(int numero) {
    static const char *const nombres[] = {"enero", "febrero", "marzo",     "abril",   "mayo",      "junio",
                                          "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    // Also covers the month 0 of an invalid date.
    if (numero < 1 || numero > 12) return {};
    return QString::fromLatin1(nombres[numero - 1]);
}

QString titulo(const QDate &dia) {
    return nombre(dia.month()) + u' ' + QStringLiteral("%1").arg(dia.year(), 4, 10, QLatin1Char('0'));
}

QString fechaIso(const QDate &dia) {
    // Fixed widths make text order match date order for years 0 to 9999.
    return QStringLiteral("%1-%2-%3")
        .arg(dia.year(), 4, 10, QLatin1Char('0'))
        .arg(dia.month(), 2, 10, QLatin1Char('0'))
        .arg(dia.day(), 2, 10, QLatin1Char('0'));
}

} // namespace mes
