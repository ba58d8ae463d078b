// The point of sale on every window size: the article search shows its results and the cashier
// picks the one meant among look-alikes, and the cart keeps room in sight.
#include "app/screens/ventas/pos_screen_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

namespace pos_test {

namespace {

// Four look-alikes at different prices: only the list tells them apart.
OJson cuatroAguas() {
    OJson data = OJson::array();
    const std::vector<std::pair<const char *, qint64>> precios = {
        {"ag1", 90000}, {"ag2", 120000}, {"ag3", 150000}, {"ag4", 171000}};
    for (const auto &[id, precio] : precios)
        data.push_back({{"id", id},
                        {"descripcion", "Agua mineral 1,5 l"},
                        {"precio_costo", 500},
                        {"precio_venta", precio},
                        {"stock_actual", 20}});
    return {{"data", data}, {"current_page", 1}, {"last_page", 1}, {"total", 4}};
}

// `w` lies whole inside `marco` as drawn on screen.
bool aLaVista(QWidget *w, QWidget *marco) {
    if (!w || !marco || !w->isVisible()) return false;
    const QRect r(w->mapTo(marco, QPoint(0, 0)), w->size());
    return !r.isEmpty() && marco->rect().contains(r);
}

} // namespace

class PosVentanaChica : public PosScreenTest {
protected:
    ArticuloSearchField *busqueda() const { return pos()->findChild<ArticuloSearchField *>(); }
    void buscarAgua() {
        QLineEdit *campo = busqueda()->campo()->lineEdit();
        campo->setFocus();
        QTest::keyClicks(campo, "agua");
        timers.advance(350ms);
        ASSERT_TRUE(test::waitUntil([&] { return busqueda()->resultados().size() == 4; }));
        test::processEvents();
    }
    QFrame *cajaDeResultados() const { return busqueda()->findChild<QFrame *>(QStringLiteral("resultados")); }
    // The cashier brings row `i` into view (the list scrolls) and clicks it.
    void elegir(int i) {
        QWidget *fila = busqueda()->filaResultado(i);
        ASSERT_NE(fila, nullptr);
        cajaDeResultados()->findChild<QScrollArea *>()->ensureWidgetVisible(fila, 0, 0);
        test::processEvents();
        ASSERT_TRUE(aLaVista(fila, cajaDeResultados()));
        QTest::mouseClick(fila, Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return busqueda()->resultados().empty(); }));
    }
    QScrollArea *columna() const { return pos()->findChild<QScrollArea *>(QStringLiteral("columnaCelular")); }
};

TEST_F(PosVentanaChica, TheSearchShowsItsResultsAndTheCashierPicksTheOneMeantAtEachSize) {
    service.on("GET", "/articulos", Answer::json(cuatroAguas()));
    abrirPos();
    const std::vector<std::pair<QSize, int>> casos = {
        {QSize(800, 600), 2}, {QSize(800, 800), 3}, {QSize(1024, 768), 1}, {QSize(1280, 800), 3}};
    for (const auto &[tamano, elegida] : casos) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(tamano.width()).arg(tamano.height()).toStdString());
        pages()->window()->resize(tamano);
        test::processEvents(5);
        EXPECT_EQ(pos()->esCelular(), tamano.width() <= 900);
        buscarAgua();

        // The list shows, with at least its first row whole, inside the window.
        QWidget *ventana = pages()->window();
        QFrame *caja = cajaDeResultados();
        ASSERT_NE(caja, nullptr);
        EXPECT_TRUE(aLaVista(caja, ventana)) << "the result list is in sight";
        EXPECT_TRUE(aLaVista(busqueda()->filaResultado(0), caja)) << "its first row is whole";
        EXPECT_TRUE(aLaVista(shown(QStringLiteral("cobrar")), ventana)) << "Cobrar stays in sight";
        test::grabToPng(ventana, QStringLiteral("pos_resultados_%1x%2").arg(tamano.width()).arg(tamano.height()));

        elegir(elegida);
        const auto lineas = container().read(cart_controller::cartProvider);
        ASSERT_EQ(lineas.size(), 1u);
        EXPECT_EQ(lineas.at(0).articulo.id, QStringLiteral("ag%1").arg(elegida + 1));
        EXPECT_FALSE(caja->isVisible());
        cart()->vaciar();
        test::processEvents();
    }
}

TEST_F(PosVentanaChica, OnAShortWindowTheCartLinesStayInSightWithTheChoices) {
    service.on("GET", "/articulos", Answer::json(cuatroAguas()));
    arca(true);
    abrirPos();
    for (const QSize tamano : {QSize(800, 600), QSize(800, 800)}) {
        SCOPED_TRACE(tamano.height());
        pages()->window()->resize(tamano);
        test::processEvents(5);
        ASSERT_TRUE(pos()->esCelular());
        // Two lines, each picked from the list as the cashier does.
        for (int i : {0, 3}) {
            buscarAgua();
            elegir(i);
        }
        ASSERT_EQ(container().read(cart_controller::cartProvider).size(), 2u);
        test::processEvents();
        // The column has scrolled toward the choices, keeping the line just added whole in sight.
        QScrollBar *barra = columna()->verticalScrollBar();
        QWidget *vista = columna()->viewport();
        auto *carrito = columna()->findChild<CartList *>();
        ASSERT_NE(carrito, nullptr);
        ASSERT_NE(carrito->fila(QStringLiteral("ag4")), nullptr);
        const int tope = carrito->fila(QStringLiteral("ag4"))->mapTo(columna()->widget(), QPoint(0, 0)).y();
        EXPECT_TRUE(test::waitUntil([&] { return barra->value() == std::min(barra->maximum(), tope); }));
        EXPECT_TRUE(aLaVista(carrito->fila(QStringLiteral("ag4")), vista)) << "the last line";
        // Scrolled back up, both lines are.
        barra->setValue(0);
        test::processEvents();
        EXPECT_TRUE(aLaVista(carrito->fila(QStringLiteral("ag1")), vista));
        EXPECT_TRUE(aLaVista(carrito->fila(QStringLiteral("ag4")), vista));
        EXPECT_TRUE(aLaVista(shown(QStringLiteral("cobrar")), pages()->window()));
        test::grabToPng(pages()->window(), QStringLiteral("pos_carrito_%1x%2").arg(tamano.width()).arg(tamano.height()));
        cart()->vaciar();
        test::processEvents();
    }
}

} // namespace pos_test
