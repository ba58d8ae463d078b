// The sales reports section: grouping segments, month, rows and failures.
#include "screens/reportes/reportes_screen.h"

#include "app/screens/admin_pages_fixture.h"
#include "core/navigation/app_sidebar.h"
#include "core/widgets/selector_mes.h"
#include "compuerta_por_turnos.h"
#include "fake_timers.h"
#include "providers/reportes_providers.h"
#include "screens/empleados/empleados_list_screen.h"

#include <QPushButton>

using test::Answer;
using OJson = nlohmann::ordered_json;

// Runs the real reports screen against a scripted service and a fixed clock, and checks both the
// request that goes out and the rows or message that come back. SetUp gives an empty list to
// report requests, and a test that needs other data registers its own answer before the opening or
// the tap that fetches it. From then on a test taps a control, waits for the list to settle, and
// reads the last report request, the chosen segments and the text of the list. Reading before the
// list settles would compare against the state before the tap.
class ReportesScreenTest : public test::AdminPagesFixture {
protected:
    // The last request for a report (the top bar's bell asks for the notices on its own).
    test::RecordedRequest ultimoReporte() const {
        // This is a local copy, so erasing the other paths leaves the service's own record whole.
        // At least one report request must have been made before the call, because back() on an
        // empty vector is undefined.
        auto todos = service.requests();
        std::erase_if(todos, [](const test::RecordedRequest &r) { return r.path.rfind("/reportes", 0) != 0; });
        return todos.back();
    }
    void SetUp() override {
        test::AdminPagesFixture::SetUp();
        // The screen starts on the month of this date. February 2024 has 29 days, so the expected
        // range ends on 2024-02-29, which also covers the leap year.
        timers.setNow(QDateTime(QDate(2024, 2, 10), QTime(10, 0)));
        service.on("GET", "^/reportes/.*", Answer::json(OJson::array()));
    }
    ReportesScreen *abrir() {
        auto *s = open(new ReportesScreen);
        EXPECT_TRUE(settledList(s->lista()));
        return s;
    }
    void tocar(const char *nombre, ReportesScreen *s) {
        click(nombre);
        // Runs the work queued by the click before waiting, so that the wait is not met by the
        // list still settled from the load before.
        test::processEvents();
        EXPECT_TRUE(settledList(s->lista()));
    }
    // Returns a list and not a single text, so that a comparison also fails when two segments are
    // checked or none is.
    static QStringList elegidos(ReportesScreen *s) {
        QStringList out;
        for (TipoReporte t : tipo_reporte::todos())
            if (s->segmento(t)->isChecked()) out << s->segmento(t)->text();
        return out;
    }

    test::FakeTimers timers;
    // Declared after timers because members are built in this order and destroyed in reverse: the
    // scope refers to the fake clock and must not outlive it.
    test::FakeTimersScope scope{timers};
};

TEST_F(ReportesScreenTest, FirstOpeningAsksByCategoryForTheCurrentMonth) {
    // Each row covers one case. Amounts are in cents, so 98050 shows as $980.50 and a loss of
    // -1250 as $-12.50. A count of 1 gives the singular "1 venta". A ganancia that is absent
    // (Clases) or null (Toallas) leaves out that part of the text.
    service.on("GET", "/reportes/ventas-por-rubro",
               Answer::json(OJson::array({{{"etiqueta", "Bebidas"}, {"cantidad", 4}, {"total_vendido", 98050},
                                          {"costo", 50000}, {"ganancia", 48050}},
                                         {{"etiqueta", "Suplementos"}, {"cantidad", 1}, {"total_vendido", 500},
                                          {"costo", 1750}, {"ganancia", -1250}},
                                         {{"etiqueta", "Clases"}, {"cantidad", 0}, {"total_vendido", 0}},
                                         {{"etiqueta", "Toallas"}, {"cantidad", 2}, {"total_vendido", 1000},
                                          {"costo", nullptr}, {"ganancia", nullptr}}})));
    auto *s = abrir();
    EXPECT_EQ(ultimoReporte().target, "/reportes/ventas-por-rubro?desde=2024-02-01&hasta=2024-02-29");
    EXPECT_EQ(elegidos(s), QStringList{"Por rubro"});
    EXPECT_EQ(s->selector()->titulo(), "febrero 2024");
    EXPECT_EQ(filas(s->lista()), (QStringList{"Bebidas | 4 ventas · Ganancia: $480.50",
                                              "Suplementos | 1 venta · Ganancia: $-12.50", "Clases | 0 ventas",
                                              "Toallas | 2 ventas"}));
    EXPECT_EQ(montos(s->lista()), (QStringList{"$980.50", "$5.00", "$0.00", "$10.00"}));
    test::grabToPng(nav.get(), "reportes");
}

TEST_F(ReportesScreenTest, GroupingAndMonthChooseTheRequestAndStayChosen) {
    auto *s = abrir();
    EXPECT_EQ(s->lista()->mensaje(), "No hay ventas en este período");
    tocar("zona", s);
    EXPECT_EQ(elegidos(s), QStringList{"Por zona"});
    EXPECT_EQ(ultimoReporte().target, "/reportes/ventas-por-zona?desde=2024-02-01&hasta=2024-02-29");
    // A second tap on the chosen segment must not clear it, or no grouping would be left to ask
    // for.
    tocar("zona", s);
    EXPECT_EQ(elegidos(s), QStringList{"Por zona"}) << "one segment is always chosen";
    // Two steps back from February 2024 cross the year boundary, and the zone grouping has to
    // survive both of them.
    tocar("mesAnterior", s);
    tocar("mesAnterior", s);
    EXPECT_EQ(s->selector()->titulo(), "diciembre 2023");
    EXPECT_EQ(ultimoReporte().target, "/reportes/ventas-por-zona?desde=2023-12-01&hasta=2023-12-31");
    tocar("vendedor", s);
    EXPECT_EQ(ultimoReporte().target, "/reportes/ventas-por-vendedor?desde=2023-12-01&hasta=2023-12-31");

    // Swaps the screen for a blank page and then builds a new one. The new screen still has the
    // seller grouping and December, so the choice lives outside the widget.
    nav->replaceAll(new QWidget);
    auto *otra = abrir();
    EXPECT_EQ(elegidos(otra), QStringList{"Por vendedor"});
    EXPECT_EQ(otra->selector()->titulo(), "diciembre 2023");
}

TEST_F(ReportesScreenTest, AFailureTakesThePlaceOfTheRowsAndTheControlsStillWork) {
    // One server failure and two answers of the wrong shape: a required total_vendido that is
    // missing, and a costo sent as text. A costo that is absent or null is accepted, as the first
    // test shows, but any value given must be an integer.
    const struct {
        Answer answer;
        QString mensaje;
    } casos[] = {
        {Answer::json(500, {{"message", "x"}}), "Error: Error del servidor (500)"},
        {Answer::json(OJson::array({{{"etiqueta", "A"}, {"cantidad", 1}}})),
         "Error: Respuesta inválida: \"total_vendido\" debe ser un entero"},
        {Answer::json(OJson::array({{{"etiqueta", "A"}, {"cantidad", 1}, {"total_vendido", 1}, {"costo", "1"}}})),
         "Error: Respuesta inválida: \"costo\" debe ser un entero"},
    };
    service.on("GET", "^/reportes/.*", casos[0].answer);
    auto *s = abrir();
    EXPECT_EQ(s->lista()->mensaje(), casos[0].mensaje);
    // The opening uses up case 0, so case i is paired with segment i - 1: "marca" for case 1 and
    // "zona" for case 2. Neither is the segment already chosen, so each tap asks again and meets
    // the new answer.
    const char *segmentos[] = {"marca", "zona"};
    for (int i = 1; i < 3; ++i) {
        service.on("GET", "^/reportes/.*", casos[i].answer);
        tocar(segmentos[i - 1], s);
        EXPECT_EQ(s->lista()->mensaje(), casos[i].mensaje);
    }
}

TEST_F(ReportesScreenTest, TheSidebarReachesBothSections) {
    service.on("GET", "/empleados", Answer::json(OJson::array()));
    abrir();
    // The sidebar entry of that label on the top page.
    const auto entrada = [&](const QString &label) -> QAbstractButton * {
        // Looked up again on every call because the sidebar is found through the top page, and
        // that page changes when a section is opened.
        auto *sidebar = nav->top()->findChild<AppSidebar *>();
        if (!sidebar) return nullptr;
        for (auto *b : sidebar->findChildren<QAbstractButton *>())
            if (b->accessibleName() == label) return b;
        return nullptr;
    };
    ASSERT_NE(entrada("Empleados"), nullptr);
    QTest::mouseClick(entrada("Empleados"), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<EmpleadosListScreen>());
    EXPECT_EQ(nav->depth(), 1) << "a section replaces the page";
    ASSERT_NE(entrada("Reportes"), nullptr);
    QTest::mouseClick(entrada("Reportes"), Qt::LeftButton);
    EXPECT_TRUE(waitForTop<ReportesScreen>());
}

TEST_F(ReportesScreenTest, AnotherMonthShowsTheSpinnerUntilItsRowsArrive) {
    service.on("GET", "^/reportes/.*",
               Answer::json(OJson::array({{{"etiqueta", "Bebidas"}, {"cantidad", 1}, {"total_vendido", 100}}})));
    auto *s = abrir();
    ASSERT_EQ(s->lista()->filas().size(), 1u);
    // Holds back the next answer until abrir() is called, which keeps the loading state in place
    // long enough to be checked. It is registered after the first load, so that load still gets
    // its row.
    test::CompuertaPorTurnos mes;
    service.on("GET", "^/reportes/.*", mes.retener(Answer::json(500, {{"message", "x"}})));
    // Uses click and not tocar: tocar waits for the list to settle, which cannot happen while the
    // answer is held.
    click("mesSiguiente");
    ASSERT_TRUE(test::waitUntil([&] { return s->lista()->cargando(); }));
    EXPECT_TRUE(s->lista()->filas().empty()) << "the rows of the month before are gone";
    EXPECT_EQ(s->selector()->titulo(), "marzo 2024");
    test::grabToPng(nav.get(), "reportes_cargando");
    mes.abrir();
    ASSERT_TRUE(settledList(s->lista()));
    EXPECT_EQ(s->lista()->mensaje(), "Error: Error del servidor (500)");
    test::grabToPng(nav.get(), "reportes_error");
}
