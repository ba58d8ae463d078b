// Calendar months of the reports.
#include "core/formato/mes.h"

#include <gtest/gtest.h>

// The rows pick the months where the arithmetic turns: February with 29 days in 2024 and 28 in
// 2025, December 2025 whose next month falls in 2026, and January 2026 whose previous one falls in
// 2025.
TEST(Mes, FirstAndLastDayPreviousAndNext) {
    struct Caso {
        QDate mes;
        const char *desde, *hasta, *titulo, *anterior, *siguiente;
    };
    const Caso casos[] = {
        {QDate(2024, 2, 1), "2024-02-01", "2024-02-29", "febrero 2024", "2024-01-01", "2024-03-01"},
        {QDate(2025, 2, 1), "2025-02-01", "2025-02-28", "febrero 2025", "2025-01-01", "2025-03-01"},
        {QDate(2025, 12, 1), "2025-12-01", "2025-12-31", "diciembre 2025", "2025-11-01", "2026-01-01"},
        {QDate(2026, 1, 1), "2026-01-01", "2026-01-31", "enero 2026", "2025-12-01", "2026-02-01"},
        {QDate(2024, 4, 1), "2024-04-01", "2024-04-30", "abril 2024", "2024-03-01", "2024-05-01"},
        {QDate(2024, 9, 1), "2024-09-01", "2024-09-30", "septiembre 2024", "2024-08-01", "2024-10-01"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo);
        EXPECT_EQ(mes::fechaIso(mes::primerDia(c.mes)), c.desde);
        EXPECT_EQ(mes::fechaIso(mes::ultimoDia(c.mes)), c.hasta);
        EXPECT_EQ(mes::titulo(c.mes), c.titulo);
        EXPECT_EQ(mes::fechaIso(mes::anterior(c.mes)), c.anterior);
        EXPECT_EQ(mes::fechaIso(mes::siguiente(c.mes)), c.siguiente);
    }
    // The table starts from first days only, so these two start from a 31st. Adding a month to
    // 2024-01-31 with QDate gives 2024-02-29, so the day has to be set to 1 as well.
    EXPECT_EQ(mes::primerDia(QDate(2024, 3, 31)), QDate(2024, 3, 1));
    EXPECT_EQ(mes::siguiente(QDate(2024, 1, 31)), QDate(2024, 2, 1)) << "from any day of the month";
    QStringList nombres;
    for (int m = 1; m <= 12; ++m) nombres << mes::nombre(m);
    EXPECT_EQ(nombres.join(','),
              "enero,febrero,marzo,abril,mayo,junio,julio,agosto,septiembre,octubre,noviembre,diciembre");
}
