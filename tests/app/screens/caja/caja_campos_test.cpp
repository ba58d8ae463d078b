// Typed amounts of the register dialogs.
#include "screens/caja/caja_campos.h"

#include <gtest/gtest.h>

// Checks that typed amounts are read into whole cents, or into nothing when the text is not a
// plain amount.
TEST(CajaMontoTipeado, CommaIsTheDecimalPointAndOnlyPlainNonNegativeNumbersRead) {
    // Half a cent rounds up, so "0,005" gives 1. Text holding both separators is refused,
    // whichever comes first.
    const std::vector<std::pair<QString, std::optional<qint64>>> cases = {
        {"2,5", 250},          {"2.5", 250},         {"0", 0},           {"0,00", 0},
        {"1500", 150000},      {" 12,50 ", 1250},    {"0,005", 1},       {"9687,5", 968750},
        {"1.234,5", std::nullopt}, {"1,234.5", std::nullopt}, {"-1", std::nullopt}, {"-0,01", std::nullopt},
        {"", std::nullopt},    {"abc", std::nullopt}, {"1e3", std::nullopt}, {"NaN", std::nullopt},
        {"Infinity", std::nullopt}, {"$ 10", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto &[typed, cents] : cases) {
        // Names the typed text in a failure, since all cases share one assertion.
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(caja_campos::leerMonto(typed), cents);
    }
}
