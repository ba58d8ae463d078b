// The "Ventas" section: layout by width, statistics, best sellers, operations and the trend.
#include "screens/ventas/ventas_list_screen.h"

#include "app/screens/ventas/ventas_pages_fixture.h"
#include "core/widgets/chips_de_eleccion.h"
#include "fake_timers.h"
#include "core/widgets/refresh_action.h"
#include "plain_text_check.h"
#include "screens/ventas/barras_mensuales.h"
#include "screens/ventas/point_cobros_screen.h"
#include "screens/ventas/venta_detail_screen.h"
#include "screens/ventas/ventas_contenidos.h"

#include <QLabel>
#include <QPushButton>

using test::Answer;
using test::waitUntil;
using test::OJson;

namespace ventas_list_screen_test {

// Amounts are in cents: a total of 1500 is shown as $15.00. Card and current account stay at 0 so
// the cards also show how a method without sales looks.
OJson periodoJson(qint64 total, qint64 cantidad, qint64 efectivo) {
    return {{"total", total}, {"cantidad", cantidad}, {"efectivo", efectivo}, {"tarjeta", 0}, {"cuenta_corriente", 0}};
}

// Only the month carries the optional methods. Its transfer amount of 0 must give no line, 3456
// gives "Cobrado con Point $34.56", and the 5000 in 2 unregistered charges gives "Point sin venta
// (2) $50.00".
OJson estadisticasJson() {
    OJson mes = periodoJson(123456, 12, 100000);
    mes["transferencia"] = 0;
    mes["mercado_pago"] = 3456;
    mes["mercado_pago_sin_registrar"] = 5000;
    mes["mercado_pago_sin_registrar_cantidad"] = 2;
    return {{"hoy", periodoJson(1500, 1, 0)},
            {"semana", periodoJson(0, 0, 0)},
            {"mes", mes},
            {"anio", periodoJson(9900000, 300, 9900000)}};
}

} // namespace ventas_list_screen_test

using namespace ventas_list_screen_test;

// Opens the sales section with each of its contents fed by its own route, so a test can replace
// one answer and leave the others as they are. Replacements have to be registered before abrir(),
// since the screen reads when it opens. Time comes from the fake timers, fixed in SetUp before a
// screen exists.
class VentasListScreenTest : public test::VentasPagesFixture {
protected:
    void SetUp() override {
        test::VentasPagesFixture::SetUp();
        // A fixed date keeps the screen from depending on the day the tests run; March 2025 is
        // also the last month of the trend below.
        timers.setNow(QDateTime(QDate(2025, 3, 10), QTime(10, 0)));
        // Two operations, the second one voided; the tests count on this order when they pick a
        // row by index.
        service.on("GET", "/ventas", Answer::json(test::paginaJson(OJson::array(
                                         {test::ventaJson("v1", 12), test::ventaJson("v2", 11, "anulada")}))));
        service.on("GET", "/ventas/estadisticas", Answer::json(estadisticasJson()));
        service.on("GET", "/ventas/estadisticas-mensuales",
                   Answer::json({{"meses",
                                  {{{"anio", 2025}, {"mes", 1}, {"total", 0}, {"cantidad", 0}},
                                   {{"anio", 2025}, {"mes", 2}, {"total", 100000}, {"cantidad", 3}},
                                   {{"anio", 2025}, {"mes", 3}, {"total", 200000}, {"cantidad", 9}}}}}));
        service.on("GET", "/ventas/productos-mas-vendidos",
                   Answer::json({{"productos",
                                  {{{"articulo_id", "a1"}, {"descripcion", "Agua"}, {"cantidad_vendida", 30},
                                    {"total_vendido", 30000}},
                                   {{"articulo_id", "a2"}, {"descripcion", "Barra"}, {"cantidad_vendida", 4},
                                    {"total_vendido", 8000}}}}}));
        service.on("GET", "/arca/estado", Answer::json({{"activo", false}}));
        // A pattern that answers for any sale id beginning with "v", with the same body. It does
        // not catch the statistics routes, which continue with "e", nor the best sellers, which
        // continue with "p".
        service.on("GET", "^/ventas/v.*", Answer::json(test::ventaJson()));
        service.on("GET", "/tenant/mercadopago/cobros", Answer::json(test::paginaJson(OJson::array())));
    }
    // Returns once the operations and the best sellers have settled and the four cards exist. The
    // trend is not waited for, so a test that looks at its bars waits on its own.
    VentasListScreen *abrir() {
        auto *s = open(new VentasListScreen);
        EXPECT_TRUE(settledList(s->operaciones()->lista()));
        EXPECT_TRUE(settledList(s->productos()->lista()));
        EXPECT_TRUE(waitUntil([&] { return s->findChildren<QWidget *>("estadistica").size() == 4; }));
        return s;
    }
    // Requests are counted by route, so "/ventas" does not include its statistics.
    size_t pedidos(const char *ruta) const { return service.requests("GET", ruta).size(); }

    // Must stay declared before `scope`, which refers to it: members are built in this order and
    // destroyed in reverse, so the scope ends while the timers still exist.
    test::FakeTimers timers;
    test::FakeTimersScope scope{timers};
};

// Checks both sides of the limit: 901 gives the four panels and 900 the single column.
TEST_F(VentasListScreenTest, FourPanelsAboveNineHundredAndOneColumnUpToIt) {
    nav->resize(901, 800);
    auto *s = abrir();
    EXPECT_TRUE(s->cuadrantes());
    test::grabToPng(nav.get(), "ventas_cuadrantes");
    nav->resize(900, 800);
    test::processEvents();
    EXPECT_FALSE(s->cuadrantes());
    EXPECT_TRUE(s->operaciones()->isVisibleTo(s));
    test::grabToPng(nav.get(), "ventas_apilado");
    nav->resize(1280, 800);
    test::processEvents();
    EXPECT_TRUE(s->cuadrantes());
    // Changing the layout back and forth keeps the operations already loaded: both rows are still
    // there.
    EXPECT_EQ(s->operaciones()->lista()->filas().size(), 2u);
}

// The two names are long enough to need wrapping in a narrow row. The sizes cover both layouts:
// 1280 and 1024 show the panels, 800 the single column.
TEST_F(VentasListScreenTest, LongProductNamesWrapWithoutOverlappingAtEachWindowSize) {
    service.on("GET", "/ventas/productos-mas-vendidos",
               Answer::json({{"productos",
                              {{{"articulo_id", "a1"}, {"descripcion", "Proteína de suero sabor vainilla francesa 2 kg edición"
                                                                        " especial importada"},
                                {"cantidad_vendida", 30}, {"total_vendido", 3000000}},
                               {{"articulo_id", "a2"}, {"descripcion", "Barra de cereal con chocolate amargo y almendras"},
                                {"cantidad_vendida", 4}, {"total_vendido", 8000}}}}}));
    auto *s = abrir();
    for (const QSize tamano : {QSize(1280, 800), QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(tamano.width());
        nav->resize(tamano);
        // The height of a wrapped name follows from its width, so the layout has to settle at the
        // new size before anything is measured.
        test::processEvents(5);
        for (QWidget *fila : s->productos()->findChildren<QWidget *>(QStringLiteral("producto"))) {
            auto *titulo = fila->findChild<QLabel *>(QStringLiteral("titulo"));
            auto *subtitulo = fila->findChild<QLabel *>(QStringLiteral("subtitulo"));
            auto *monto = fila->findChild<QLabel *>(QStringLiteral("monto"));
            ASSERT_TRUE(titulo && subtitulo && monto);
            // The three labels may have different parents, so their boxes are all brought to the
            // row's coordinates before being compared.
            const QRect t(titulo->mapTo(fila, QPoint(0, 0)), titulo->size());
            const QRect st(subtitulo->mapTo(fila, QPoint(0, 0)), subtitulo->size());
            const QRect m(monto->mapTo(fila, QPoint(0, 0)), monto->size());
            // heightForWidth() is the height the wrapped text needs at the width the label really
            // got; a lower label would cut off the last line.
            EXPECT_GE(t.height(), titulo->heightForWidth(t.width())) << "every line of the name is shown";
            EXPECT_LE(t.bottom(), st.top()) << "name and count do not overlap";
            EXPECT_FALSE(t.intersects(m)) << "name and amount do not overlap";
            // The subtitle is the lowest text, so if it ends within the row nothing spills over
            // the next one.
            EXPECT_LE(st.bottom(), fila->height());
        }
        test::grabToPng(nav.get(), QStringLiteral("ventas_%1x%2").arg(tamano.width()).arg(tamano.height()));
    }
}

// Flattens each card to one string, so the comparison covers the order of the periods, the
// singular in "1 venta" against "0 ventas", and which methods appear. Cash, card and current
// account are listed even at $0.00; the optional ones only when they have an amount.
TEST_F(VentasListScreenTest, StatisticsCardsCountAndBreakDownByMethod) {
    auto *s = abrir();
    QStringList tarjetas;
    for (auto *t : s->findChildren<QWidget *>("estadistica")) {
        QStringList partes{t->findChild<QLabel *>("periodo")->text(), t->findChild<QLabel *>("total")->text(),
                           t->findChild<QLabel *>("cantidad")->text()};
        for (auto *e : t->findChildren<QWidget *>("formaPago"))
            partes << e->findChild<QLabel *>("etiqueta")->text() + " " + e->findChild<QLabel *>("monto")->text();
        tarjetas << partes.join(" | ");
    }
    EXPECT_EQ(tarjetas, (QStringList{
                            "Hoy | $15.00 | 1 venta | Efectivo $0.00 | Tarjeta $0.00 | Cta. cte. $0.00",
                            "Esta semana | $0.00 | 0 ventas | Efectivo $0.00 | Tarjeta $0.00 | Cta. cte. $0.00",
                            "Este mes | $1234.56 | 12 ventas | Efectivo $1000.00 | Tarjeta $0.00 | Cta. cte. $0.00 | "
                            "Cobrado con Point $34.56 | Point sin venta (2) $50.00",
                            "Este año | $99000.00 | 300 ventas | Efectivo $99000.00 | Tarjeta $0.00 | Cta. cte. $0.00",
                        }));

    QStringList productos;
    // Here the rows themselves are the ListTile, which the unchecked cast relies on; in the
    // operations list the tile is a child of the row.
    for (QWidget *w : s->productos()->lista()->filas())
        productos << w->findChild<QLabel *>("posicion")->text() + " " + static_cast<ListTile *>(w)->title() + " | " +
                         static_cast<ListTile *>(w)->subtitle() + " | " + w->findChild<QLabel *>("monto")->text();
    EXPECT_EQ(productos, (QStringList{"1 Agua | 30 vendidos | $300.00", "2 Barra | 4 vendidos | $80.00"}));
    EXPECT_TRUE(test::richTextRendered(nav.get()).isEmpty());
}

// A bar's height is total / maximum, never under 0.02 so an empty month can still be seen: 123450
// / 200000 = 0.61725, while 1 / 1000000000 is raised to 0.02. A maximum of 0 gives 0.02 as well,
// with no division by zero. Labels round cents to whole pesos with halves going up: 123450 gives
// "$1235", 123449 gives "$1234". A total of 0 has no label, but a total of 1 has "$0".
TEST_F(VentasListScreenTest, TheTrendsBarsAndLabels) {
    const struct {
        qint64 total, maximo;
        double proporcion;
        const char *etiqueta;
    } casos[] = {{0, 200000, 0.02, ""},        {100000, 200000, 0.5, "$1000"}, {200000, 200000, 1.0, "$2000"},
                 {0, 0, 0.02, ""},             {123450, 200000, 0.61725, "$1235"}, {123449, 200000, 0.617245, "$1234"},
                 {1, 1000000000, 0.02, "$0"}};
    for (const auto &c : casos) {
        EXPECT_DOUBLE_EQ(BarrasMensuales::proporcion(c.total, c.maximo), c.proporcion) << c.total;
        EXPECT_EQ(BarrasMensuales::etiquetaDeMonto(c.total), c.etiqueta) << c.total;
    }
    EXPECT_EQ(BarrasMensuales::nombreCorto(1), "Ene");
    EXPECT_EQ(BarrasMensuales::nombreCorto(12), "Dic");
    auto *s = abrir();
    // The month without sales keeps its place, so there are three bars and not two.
    EXPECT_TRUE(waitUntil([&] { return s->tendencia()->barras()->meses().size() == 3; }));
}

TEST_F(VentasListScreenTest, ChipsFilterTheListAndTheRefreshReadsAllFourAgain) {
    auto *s = abrir();
    // back() is the latest request of that route; with no filter chosen, the query has no
    // `estado`.
    EXPECT_EQ(service.requests("GET", "/ventas").back().query, "page=1");
    QTest::mouseClick(s->operaciones()->chips()->chip("Anuladas"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return service.requests("GET", "/ventas").back().query == "estado=anulada&page=1"; }));
    EXPECT_TRUE(settledList(s->operaciones()->lista()));
    EXPECT_TRUE(s->operaciones()->chips()->chip("Anuladas")->isChecked());
    QTest::mouseClick(s->operaciones()->chips()->chip("Todas"), Qt::LeftButton);
    // The latest query had `estado`, so seeing "page=1" again proves a new read and not the first
    // one.
    EXPECT_TRUE(waitUntil([&] { return service.requests("GET", "/ventas").back().query == "page=1"; }));

    QTest::mouseClick(s->productos()->chips()->chip("Este año"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil(
        [&] { return service.requests("GET", "/ventas/productos-mas-vendidos").back().query == "periodo=anio"; }));
    // The list has to settle before the counts are taken, or its pending read could pass for one
    // made by the refresh.
    EXPECT_TRUE(settledList(s->productos()->lista()));

    const size_t antes[] = {pedidos("/ventas"), pedidos("/ventas/estadisticas"), pedidos("/ventas/estadisticas-mensuales"),
                            pedidos("/ventas/productos-mas-vendidos")};
    nav->top()->findChild<RefreshAction *>("actualizar")->trigger();
    EXPECT_TRUE(waitUntil([&] {
        return pedidos("/ventas") > antes[0] && pedidos("/ventas/estadisticas") > antes[1] &&
               pedidos("/ventas/estadisticas-mensuales") > antes[2] && pedidos("/ventas/productos-mas-vendidos") > antes[3];
    }));
    // The refresh keeps the chosen period and does not go back to the initial one.
    EXPECT_EQ(service.requests("GET", "/ventas/productos-mas-vendidos").back().query, "periodo=anio");
}

// Gives each content a different outcome at once, so one's failure must not reach the others. The
// statistics answer arrives well but lacks three of its four periods, which counts as an error;
// the empty best sellers are no failure and have their own message.
TEST_F(VentasListScreenTest, EachContentShowsItsOwnFailure) {
    service.on("GET", "/ventas", Answer::json(500, {{"message", "x"}}));
    service.on("GET", "/ventas/estadisticas", Answer::json({{"hoy", periodoJson(0, 0, 0)}}));
    service.on("GET", "/ventas/estadisticas-mensuales", Answer::json(500, {{"message", "x"}}));
    service.on("GET", "/ventas/productos-mas-vendidos", Answer::json({{"productos", OJson::array()}}));
    // Opened without abrir(), which would expect four statistics cards that never come here.
    auto *s = open(new VentasListScreen);
    EXPECT_TRUE(waitUntil([&] { return s->operaciones()->lista()->mensaje() == "No pudimos cargar las ventas."; }));
    EXPECT_TRUE(waitUntil([&] { return s->tendencia()->estado()->mensaje() == "No pudimos cargar la tendencia."; }));
    EXPECT_TRUE(waitUntil([&] { return s->productos()->lista()->mensaje() == "Todavía no hay ventas en este período."; }));
    // The statistics show no message when they fail, so the end of the load is taken from the
    // provider's state. Without this wait the checks below could pass while it was still loading.
    EXPECT_TRUE(waitUntil([&] {
        return !container().read(ventas_providers::ventasEstadisticasProvider).isLoading() &&
               container().read(ventas_providers::ventasEstadisticasProvider).hasError();
    }));
    test::processEvents();
    EXPECT_TRUE(s->findChildren<QWidget *>("estadistica").isEmpty());
    EXPECT_FALSE(s->estadisticas()->findChild<QWidget *>("cargando")->isVisibleTo(s->estadisticas()))
        << "a failure shows nothing at all";
}

// Every sale id gets the same body from the service, so ventaId() is what tells that the second
// row opened v2.
TEST_F(VentasListScreenTest, ARowOpensItsSaleAndTheButtonOpensThePointCharges) {
    auto *s = abrir();
    QTest::mouseClick(s->operaciones()->lista()->filas().at(1)->findChild<ListTile *>(), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<VentaDetailScreen>());
    EXPECT_EQ(top<VentaDetailScreen>()->ventaId(), "v2");
    nav->pop();
    // The list must be on top again before the click, which is meant for its button.
    ASSERT_TRUE(waitForTop<VentasListScreen>());
    click("cobrosPoint");
    EXPECT_TRUE(waitForTop<PointCobrosScreen>());
}
