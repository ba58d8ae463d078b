/*
 * Checks both directions between an amount held in whole cents and its text: one function writes
 * the cents with a dollar sign, and the other reads what a person typed and gives cents or
 * nothing. The tables cover signs, rounding and both ends of the 64-bit range. A last test feeds
 * the written text back to the reader.
 */
#include "core/formato/dinero.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The smallest qint64 has no positive counterpart, so its row breaks if the sign is removed by
// negating the cents first.
TEST(DineroTexto, TwoDecimalsPointNoGroupingMinusAfterDollar) {
    const struct {
        qint64 cents;
        const char *text;
    } cases[] = {
        {123456, "$1234.56"},
        {0, "$0.00"},
        {5, "$0.05"},
        {-5, "$-0.05"},
        {-1250, "$-12.50"},
        {100, "$1.00"},
        {123456789012, "$1234567890.12"},
        {std::numeric_limits<qint64>::max(), "$92233720368547758.07"},
        {std::numeric_limits<qint64>::min(), "$-92233720368547758.08"},
    };
    for (const auto &c : cases) EXPECT_EQ(dinero::texto(c.cents), QString::fromLatin1(c.text)) << c.cents;
}

// The third decimal decides the rounding: "0,125" is 12.5 cents and gives 13, and its negative
// gives -13. "1.005" must give 101, which a double would miss because it stores a value slightly
// below 1.005.
TEST(DineroParsear, AcceptsCommaOrPointAndRoundsHalfAwayFromZero) {
    const struct {
        const char *typed;
        qint64 cents;
    } cases[] = {
        {"12", 1200},
        {"12,5", 1250},
        {"12.5", 1250},
        {"12.50", 1250},
        {"0,05", 5},
        {".5", 50},
        {"5.", 500},
        {"  1500,25 ", 150025},
        {"0,125", 13},
        {"0,124", 12},
        {"-0,125", -13},
        {"1.005", 101},
        {"0.29", 29},
        {"-12,50", -1250},
        {"+3", 300},
        {"-0", 0},
        {"-0,004", 0},
        {"0,0049999", 0},
        {"0,995", 100},
        {"007", 700},
        {"92233720368547758.07", std::numeric_limits<qint64>::max()},
        {"92233720368547758.069", std::numeric_limits<qint64>::max()},
    };
    for (const auto &c : cases) {
        const auto got = dinero::parsear(QString::fromLatin1(c.typed));
        ASSERT_TRUE(got.has_value()) << c.typed;
        EXPECT_EQ(*got, c.cents) << c.typed;
    }
}

// The limit applies after rounding: "92233720368547758.075" would round up to one cent beyond the
// maximum. 18446744073709551616 is 2^64, which wraps to 0 in unsigned 64-bit arithmetic.
TEST(DineroParsear, RefusesWhatIsNotAPlainAmount) {
    for (const char *typed : {"", "   ", "-", "+", ".", ",", "abc", "12a", "1.234,50", "1,234.50", "1.2.3", "1 000",
                              "1e3", "NaN", "nan", "Infinity", "-inf", "$12", "12$", "--1", "+-1", "0x10",
                              "92233720368547758.08", "92233720368547758.075", "99999999999999999999",
                              "-92233720368547758.08", "18446744073709551616"}) {
        EXPECT_FALSE(dinero::parsear(QString::fromLatin1(typed)).has_value()) << typed;
    }
    // Digits of other scripts are not amounts.
    EXPECT_FALSE(dinero::parsear(QStringLiteral("١٢")).has_value());
}

TEST(DineroParsear, TextOfParsedAmountReadsBack) {
    for (qint64 cents : {qint64(0), qint64(1), qint64(-1), qint64(99), qint64(100), qint64(-123456), qint64(987654321)}) {
        // The minus follows the dollar sign, so dropping one character is enough for negatives:
        // "$-0.01" becomes "-0.01".
        const QString plain = dinero::texto(cents).mid(1); // without the "$"
        EXPECT_EQ(dinero::parsear(plain), cents) << plain.toStdString();
    }
}

} // namespace
