/*
 * Builds the Spanish text for amounts, dates and greetings. pesos rounds to whole cents first and
 * takes sign, groups and decimals from that integer, so they cannot disagree.
 */
#include "core/formato/formato.h"

#include "core/formato/centavos.h"

#include <cmath>
#include <limits>

namespace formato {
namespace {

// Step 1: cents of the amount, halves away from zero.
qint64 centavosDe(double amount) {
    const double c = std::round(amount * 100.0);
    // Tested first because comparisons with NaN are false and it would reach the cast.
    if (std::isnan(c)) return 0;
    constexpr double limite = 9223372036854775808.0; // 2^63
    // The largest qint64 has no exact double, so the test is against 2^63 itself. The lower bound
    // uses a strict comparison because -2^63 does fit.
    if (c >= limite) return std::numeric_limits<qint64>::max();
    if (c < -limite) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(c);
}

QString agrupado(quint64 entero) {
    const QString digitos = QString::number(entero);
    QString out;
    out.reserve(digitos.size() + digitos.size() / 3);
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        // A point goes wherever the digits left are a multiple of three: "1234567" gets one with 6
        // left and one with 3, giving "1.234.567".
        if (i > 0 && (digitos.size() - i) % 3 == 0) out += u'.';
        out += digitos[i];
    }
    return out;
}

} // namespace

QString pesos(double amount) {
    const qint64 centavos = centavosDe(amount);
    const quint64 m = detail::magnitud(centavos);
    // The sign is read after rounding, so -0.001 gives "$ 0" without a minus.
    QString out = centavos < 0 ? QStringLiteral("-$ ") : QStringLiteral("$ ");
    out += agrupado(m / 100);
    if (m % 100 != 0) out += u',' + detail::dosDigitos(m);
    return out;
}

QString fechaLarga(const QDate &date) {
    static const char *const dias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
    static const char *const meses[] = {"enero",  "febrero", "marzo",     "abril",   "mayo",      "junio",
                                        "julio",  "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    // Must come before the lookups: an invalid date has weekday and month 0, which would index
    // before the arrays.
    if (!date.isValid()) return QString();
    // Qt counts weekdays from Monday as 1, hence the shift by one.
    return QString::fromUtf8(dias[date.dayOfWeek() - 1]) + u' ' + QString::number(date.day()) +
           QStringLiteral(" de ") + QString::fromUtf8(meses[date.month() - 1]);
}

QString fechaCorta(const std::optional<QDate> &date) {
    return date && date->isValid() ? date->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString fechaHoraCorta(const std::optional<QDateTime> &dateTime) {
    return dateTime && dateTime->isValid() ? dateTime->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QString saludo(const QTime &time) {
    // An invalid time has hour -1 and so gets the morning greeting.
    const int hora = time.hour();
    if (hora < 13) return QStringLiteral("Buen día");
    if (hora < 20) return QStringLiteral("Buenas tardes");
    return QStringLiteral("Buenas noches");
}

} // namespace formato
