// The commissions report: its rows, the month chevrons and the failure in place of the rows.
#include "screens/empleados/comisiones_screen.h"

#include "app/screens/admin_pages_fixture.h"
#include "core/widgets/selector_mes.h"
#include "fake_timers.h"
#include "providers/empleados_providers.h"

using test::Answer;
using OJson = nlohmann::ordered_json;

namespace {

// Checks the commissions report against a fake clock and canned answers: the text of its rows, the
// dates it asks for and what it shows on failure. A test sets the service's answer, opens the page
// with abrir(), and moves through the months with mover(); both check that the list has settled
// before anything is read from it. Amounts travel as whole cents, so 150000 is shown as $1500.00.
// The chosen month is held in the provider container, outside the page.
OJson lineaDeReporte(const char *name, OJson porcentaje, int ventas, qint64 total, qint64 comision) {
    return {{"user_id", "u-" + std::string(name)}, {"name", name}, {"comision_porcentaje", porcentaje},
            {"cantidad_ventas", ventas}, {"total_vendido", total}, {"comision_calculada", comision}};
}

} // namespace

class ComisionesScreenTest : public test::AdminPagesFixture {
protected:
    void SetUp() override {
        test::AdminPagesFixture::SetUp();
        // Fixes the current month to February of a leap year, so the first request must end on the
        // 29th.
        timers.setNow(QDateTime(QDate(2024, 2, 10), QTime(10, 0)));
    }
    // The dates answered are February's whatever month was asked for, so titles can't be taken
    // from them: the last test reads "abril 2024" over this same answer.
    static OJson reporte(OJson empleados) {
        return {{"desde", "2024-02-01"}, {"hasta", "2024-02-29"}, {"empleados", std::move(empleados)}};
    }
    ComisionesScreen *abrir() {
        auto *s = open(new ComisionesScreen);
        EXPECT_TRUE(settledList(s->lista()));
        return s;
    }
    void mover(const char *chevron, ComisionesScreen *s) {
        click(chevron);
        test::processEvents();
        EXPECT_TRUE(settledList(s->lista()));
    }

    // Declared before the scope that refers to it, so it is built first and destroyed last.
    test::FakeTimers timers;
    test::FakeTimersScope scope{timers};
};

TEST_F(ComisionesScreenTest, RowsShowSalesAndTheCommissionAsSent) {
    // Bruno has no percentage and no sales yet is sent 250, and Carla's 5% of 123456789 would be
    // 6172839.45 but 6172839 is sent. Both amounts must appear as they came, which shows that the
    // page does not work them out again.
    service.on("GET", "/empleados/comisiones",
               Answer::json(reporte(OJson::array({lineaDeReporte("Ana", 10, 3, 150000, 15000),
                                                 lineaDeReporte("Bruno", nullptr, 0, 0, 250),
                                                 lineaDeReporte("Carla", 5, 1, 123456789, 6172839)}))));
    auto *s = abrir();
    EXPECT_EQ(service.requests("GET", "/empleados/comisiones").back().target, "/empleados/comisiones?desde=2024-02-01&hasta=2024-02-29");
    EXPECT_EQ(s->selector()->titulo(), "febrero 2024");
    EXPECT_EQ(filas(s->lista()), (QStringList{"Ana | 10% · 3 ventas · $1500.00 vendidos",
                                              "Bruno | Sin comisión configurada",
                                              "Carla | 5% · 1 venta · $1234567.89 vendidos"}));
    EXPECT_EQ(montos(s->lista()), (QStringList{"$150.00", "$2.50", "$61728.39"}));
    test::grabToPng(nav.get(), "empleados_comisiones");
}

TEST_F(ComisionesScreenTest, ChevronsMoveByMonthAcrossYears) {
    service.on("GET", "/empleados/comisiones", Answer::json(reporte(OJson::array())));
    // Chosen before the page exists, so the page must start from the month held in the provider
    // and not from the clock, which still says February 2024.
    container().read(empleados_providers::comisionesMesProvider.notifier())->elegir(QDate(2025, 12, 1));
    auto *s = abrir();
    EXPECT_EQ(s->lista()->mensaje(), "No hay empleados cargados");
    const struct {
        const char *chevron, *titulo, *query;
    } pasos[] = {
        {nullptr, "diciembre 2025", "desde=2025-12-01&hasta=2025-12-31"},
        {"mesSiguiente", "enero 2026", "desde=2026-01-01&hasta=2026-01-31"},
        {"mesAnterior", "diciembre 2025", "desde=2025-12-01&hasta=2025-12-31"},
        {"mesAnterior", "noviembre 2025", "desde=2025-11-01&hasta=2025-11-30"},
    };
    // The first step has no chevron and checks the month as opened. The others go forward over the
    // year's end, back over it, and on to a month of 30 days.
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.titulo);
        if (p.chevron) mover(p.chevron, s);
        EXPECT_EQ(s->selector()->titulo(), p.titulo);
        EXPECT_EQ(service.requests("GET", "/empleados/comisiones").back().query, p.query);
    }
    // The month stays chosen for the next opening, and its report is not asked for again.
    const auto pedidos = service.requests().size();
    // Drops the first page, so whatever the second one finds already loaded was kept outside it.
    nav->replaceAll(new QWidget);
    auto *otra = abrir();
    EXPECT_EQ(otra->selector()->titulo(), "noviembre 2025");
    // Counts requests of every kind, so a reload of anything at all would fail here.
    EXPECT_EQ(service.requests().size(), pedidos);
}

TEST_F(ComisionesScreenTest, AFailureTakesThePlaceOfTheRowsAndTheMonthStillMoves) {
    // The service's own text "x" must not reach the page; a 500 gets the general wording with its
    // status.
    service.on("GET", "/empleados/comisiones", Answer::json(500, {{"message", "x"}}));
    auto *s = abrir();
    EXPECT_EQ(s->lista()->mensaje(), "Error: Error del servidor (500)");
    // A successful status with "hasta" left out: an answer that can't be read takes the place of
    // the rows just as a refused one does.
    service.on("GET", "/empleados/comisiones", Answer::json({{"desde", "2024-03-01"}, {"empleados", OJson::array()}}));
    mover("mesSiguiente", s);
    EXPECT_EQ(s->lista()->mensaje(), "Error: Respuesta inválida: \"hasta\" debe ser un texto");
    service.on("GET", "/empleados/comisiones",
               Answer::json(reporte(OJson::array({lineaDeReporte("Ana", 10, 1, 100, 10)}))));
    // Second move from February, hence April. A single sale also checks the singular "venta".
    mover("mesSiguiente", s);
    EXPECT_EQ(filas(s->lista()), QStringList{"Ana | 10% · 1 venta · $1.00 vendidos"});
    EXPECT_EQ(s->selector()->titulo(), "abril 2024");
}
