/*
 * Checks the Spanish texts for amounts, dates and greetings. Amounts arrive as doubles in pesos
 * and are rounded to cents before the text is built. Dates that are absent or invalid give an
 * empty text. The greeting takes its time as an argument, so no result here depends on the clock.
 */
#include "core/formato/formato.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct PesosCase {
    double amount;
    const char *text;
};

// Zero cents are left out, so 1234 gives "$ 1.234", but once there are cents both digits appear,
// so 0.1 gives "$ 0,10". The sign is settled after rounding: -0.004 becomes zero cents and loses
// its minus, while -0.005 becomes one cent and keeps it.
TEST(FormatoPesos, RoundsToCentsThenGroupsWholePesos) {
    const PesosCase cases[] = {
        {0, "$ 0"},
        {1234.5, "$ 1.234,50"},
        {1234, "$ 1.234"},
        {0.05, "$ 0,05"},
        {-1500.25, "-$ 1.500,25"},
        {1234567.891, "$ 1.234.567,89"},
        {-0.004, "$ 0"},
        {0.005, "$ 0,01"},
        {999, "$ 999"},
        {1000, "$ 1.000"},
        {0.1, "$ 0,10"},
        {0.29, "$ 0,29"},
        {-0.5, "-$ 0,50"},
        {-0.005, "-$ 0,01"},
        {100000, "$ 100.000"},
        {123456789012.34, "$ 123.456.789.012,34"},
        {12345.0 / 100, "$ 123,45"},
        {-1.0 / 100, "-$ 0,01"},
        // cents / 100 as callers pass them, up to 2^53 cents
        {57.0 / 100, "$ 0,57"},
        {1015.0 / 100, "$ 10,15"},
        {9007199254740991.0 / 100, "$ 90.071.992.547.409,91"},
    };
    for (const auto &c : cases) EXPECT_EQ(formato::pesos(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

// Amounts beyond the range of 64-bit cents stop at its ends, and a NaN counts as zero. This has to
// be decided before the conversion, because turning an out-of-range double into an integer is
// undefined in C++.
TEST(FormatoPesos, NonFiniteAndHugeAmountsGiveATextWithoutOverflow) {
    EXPECT_EQ(formato::pesos(std::nan("")), QStringLiteral("$ 0"));
    EXPECT_EQ(formato::pesos(std::numeric_limits<double>::infinity()), QStringLiteral("$ 92.233.720.368.547.758,07"));
    EXPECT_EQ(formato::pesos(-std::numeric_limits<double>::infinity()),
              QStringLiteral("-$ 92.233.720.368.547.758,08"));
    EXPECT_EQ(formato::pesos(1e300), QStringLiteral("$ 92.233.720.368.547.758,07"));
}

// The rows cover the twelve months and the seven weekdays, so a wrong name or a shifted index
// shows up. The day has no leading zero and the year is left out.
TEST(FormatoFechaLarga, SpanishWeekdayDayAndMonth) {
    const struct {
        QDate date;
        const char *text;
    } cases[] = {
        {QDate(2024, 3, 5), "martes 5 de marzo"},
        {QDate(2024, 12, 1), "domingo 1 de diciembre"},
        {QDate(2025, 1, 1), "miércoles 1 de enero"},
        {QDate(2024, 2, 29), "jueves 29 de febrero"},
        {QDate(2024, 9, 13), "viernes 13 de septiembre"},
        {QDate(2024, 6, 15), "sábado 15 de junio"},
        {QDate(2024, 4, 22), "lunes 22 de abril"},
        {QDate(2024, 5, 10), "viernes 10 de mayo"},
        {QDate(2024, 7, 31), "miércoles 31 de julio"},
        {QDate(2024, 8, 8), "jueves 8 de agosto"},
        {QDate(2024, 10, 12), "sábado 12 de octubre"},
        {QDate(2024, 11, 30), "sábado 30 de noviembre"},
    };
    for (const auto &c : cases) EXPECT_EQ(formato::fechaLarga(c.date), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(formato::fechaLarga(QDate()), QString());
}

// An empty optional and an invalid QDate are different inputs, and both must give an empty text.
TEST(FormatoFechaCorta, TwoDigitPartsAndEmptyForNone) {
    EXPECT_EQ(formato::fechaCorta(QDate(2025, 3, 5)), "05/03/2025");
    EXPECT_EQ(formato::fechaCorta(std::nullopt), "");
    EXPECT_EQ(formato::fechaCorta(QDate()), "");
    EXPECT_EQ(formato::fechaHoraCorta(QDateTime(QDate(2025, 2, 3), QTime(9, 5))), "03/02/2025 09:05");
    EXPECT_EQ(formato::fechaHoraCorta(QDateTime(QDate(2025, 12, 31), QTime(23, 59))), "31/12/2025 23:59");
    EXPECT_EQ(formato::fechaHoraCorta(std::nullopt), "");
}

// The rows sit on both sides of each change: 12:59:59 is still morning and 13:00 is not. Midnight
// is already "Buen día", so the night greeting ends with the day.
TEST(FormatoSaludo, GreetingChangesAtOneAndEightPm) {
    const struct {
        QTime time;
        const char *text;
    } cases[] = {
        {QTime(0, 0), "Buen día"},          {QTime(12, 59), "Buen día"},
        {QTime(12, 59, 59), "Buen día"},    {QTime(13, 0), "Buenas tardes"},
        {QTime(19, 59), "Buenas tardes"},   {QTime(20, 0), "Buenas noches"},
        {QTime(23, 59), "Buenas noches"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formato::saludo(c.time), QString::fromUtf8(c.text)) << c.time.toString().toStdString();
}

} // namespace
