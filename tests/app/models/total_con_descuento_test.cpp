/*
 * Runs total_con_descuento::aplicar over a table of totals and percentages: 999 at 50 takes off
 * 499.5, rounded to 500, which leaves 499, while 150 and -10 act as 100 and 0.
 */
#include "models/total_con_descuento.h"

#include <gtest/gtest.h>

TEST(TotalConDescuento, RoundsTheDiscountHalfAwayAndStaysWithinZeroAndTheTotal) {
    struct Case {
        qint64 total;
        int porcentaje;
        qint64 esperado;
    };
    const Case cases[] = {
        {1000, 0, 1000}, {1000, 15, 850}, {999, 50, 499}, {1, 50, 0},     {100, 100, 0},
        {100, 150, 0},   {100, -10, 100}, {0, 30, 0},     {333, 10, 300}, {1'000'000'000'00, 7, 93'000'000'000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(total_con_descuento::aplicar(c.total, c.porcentaje), c.esperado) << c.total << " " << c.porcentaje;
}
