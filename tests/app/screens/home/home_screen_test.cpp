// The home dashboard against the scripted service: layouts by width, the shortcut tiles, the
// sales panel and button by permission, the cards and where they lead, the refresh, sign-out.
#include "screens/home/home_screen.h"

#include "app/screens/caja/caja_pages_fixture.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/app_sidebar.h"
#include "core/theme/palette.h"
#include "plain_text_check.h"
#include "screens/caja/caja_screen.h"
#include "core/offline/offline_queue.h"
#include "providers/sync_providers.h"
#include "screens/home/accesos.h"
#include "screens/home/cierre_de_sesion.h"
#include "screens/home/home_top_bar.h"
#include "screens/home/panel_ventas.h"
#include "screens/home/resumen_del_dia.h"
#include "screens/home/tarjetas_de_estado.h"
#include "screens/login/login_screen.h"
#include "screens/notificaciones/notificaciones_screen.h"
#include "screens/notificaciones/stock_faltante_screen.h"
#include "screens/ventas/pos_screen.h"

#include <future>

using test::Answer;
using test::OJson;
using namespace permission_keys;

namespace home_test {

// Builds one period in the shape the statistics answer uses, with amounts in hundredths of a peso.
// The transfer part is what remains after cash and card, so the parts add up to the total: 4865000
// - 2450000 - 1615000 leaves 800000. The two remaining columns stay at zero.
OJson periodo(qint64 total, qint64 cantidad, qint64 efectivo, qint64 tarjeta) {
    return {{"total", total},       {"cantidad", cantidad}, {"efectivo", efectivo},
            {"tarjeta", tarjeta},   {"cuenta_corriente", 0}, {"transferencia", total - efectivo - tarjeta},
            {"mercado_pago_directo", 0}};
}

// Today differs from the other periods on purpose. A panel that read the wrong one would show $
// 90.000 and 60 sales instead of $ 48.650 and 23.
OJson estadisticas() {
    return {{"hoy", periodo(4865000, 23, 2450000, 1615000)},
            {"semana", periodo(9000000, 60, 5000000, 2000000)},
            {"mes", periodo(9000000, 60, 5000000, 2000000)},
            {"anio", periodo(9000000, 60, 5000000, 2000000)}};
}

// The list is empty while the summary carries the counts, so a card that shows 3 and 1 must have
// read them from `resumen` and not from the length of `data`.
OJson vencimientosJson(int p, int v) {
    return {{"data", OJson::array()},
            {"resumen", {{"por_vencer", p}, {"vencidos", v}}},
            {"aviso_dias", 7},
            {"dias_vencidos", 30}};
}

// One stock notice for 4 articles and one other notice with a quantity of 1, which the card turns
// into "4 productos para reponer" and "1 aviso". The total of 2 counts the entries, not their
// quantities, which add up to 5.
OJson notificacionesJson() {
    return {{"total", 2},
            {"data",
             {{{"tipo", "stock"}, {"nivel", "alerta"}, {"titulo", "Stock bajo"}, {"cantidad", 4}},
              {{"tipo", "point"}, {"nivel", "alerta"}, {"titulo", "Cobros sin venta"}, {"cantidad", 1}}}}};
}

// The role keys are left empty and just a role name to display is given, so what this user may see
// rests on the permission list passed in.
UserModel conPermisos(QStringList permisos) {
    UserModel u = test::user(QStringLiteral("Carolina Paz"), {}, {QStringLiteral("Cajero")}, std::move(permisos));
    u.nombreComercio = QStringLiteral("Gimnasio Aconcagua");
    return u;
}

// Scripts good answers for the four reads the home page makes, so a test starts from a page that
// can load fully. A test that needs another outcome scripts the same path again before it opens
// the page or asks for a refresh.
class HomeScreenTest : public test::CajaPagesFixture {
protected:
    void SetUp() override {
        CajaPagesFixture::SetUp();
        // The user is changed first and the container reset afterwards. Tests that swap the user
        // keep the same order, since the page is then built from the container that follows the
        // change.
        usuario->nombreComercio = QStringLiteral("Gimnasio Aconcagua");
        resetContainer();
        service.on("GET", "/ventas/estadisticas", Answer::json(estadisticas()));
        service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson()));
        service.on("GET", "/gimnasio/vencimientos", Answer::json(vencimientosJson(3, 1)));
        service.on("GET", "/notificaciones", Answer::json(notificacionesJson()));
    }

    HomeScreen *abrirInicio(int ancho, int alto) {
        // The window gets its size before the page exists, so the page is built for the requested
        // width and does not start in the other layout. `replaceAll` also drops whatever an
        // earlier round left open, which puts the new page at depth 1.
        nav->resize(ancho, alto);
        pages()->replaceAll(new HomeScreen);
        pages()->window()->show();
        test::processEvents();
        return top<HomeScreen>();
    }
    // Waits until every card shows its data.
    bool cargado(HomeScreen *home) {
        // A card counts as loaded when it has left the text it shows while waiting:
        // "Vencimientos", "Stock en orden" or a dash for the total. "Stock en orden" is also the
        // text for zero missing articles, so this helper times out with an answer that has no
        // stock notice, and likewise with a closed register. The panel is checked just when the
        // user has one.
        return test::waitUntil([&] {
            ResumenDelDia *r = home->resumen();
            return r->caja()->bloque()->titulo() == "Caja abierta" && r->socios()->bloque()->titulo() != "Vencimientos" &&
                   r->avisos()->stock()->titulo() != "Stock en orden" && (!r->panel() || r->panel()->total() != "—");
        });
    }
    // The count runs on through the whole test, across container resets, so callers take a number
    // beforehand and compare the difference.
    size_t pedidos(const char *path) const { return service.requests("GET", path).size(); }
    // Keeps the order of the tiles, so a comparison with the section list checks the order as well
    // as the labels.
    QStringList etiquetas(HomeScreen *home) const {
        QStringList out;
        for (AccesoSeccion *a : home->accesos()->accesos()) out << a->etiqueta();
        return out;
    }
};

// The limit lies between 900 and 901: the wide layout needs more than 900. The same page object is
// resized across it, so this also covers the switch of layout on a living page, after which the
// sidebar pointer must be null.
TEST_F(HomeScreenTest, WideWindowsHaveTheSidebarAndFourColumnsNarrowOnesNeither) {
    HomeScreen *home = abrirInicio(901, 800);
    ASSERT_TRUE(cargado(home));
    EXPECT_TRUE(home->isWide());
    ASSERT_NE(home->sidebar(), nullptr);
    EXPECT_EQ(home->accesos()->columnas(), 4);

    nav->resize(900, 800);
    test::processEvents();
    EXPECT_FALSE(home->isWide());
    EXPECT_EQ(home->sidebar(), nullptr);
    // In the narrow layout the columns depend on the width of the grid itself, not of the window,
    // so the expected number is worked out from the measured grid.
    EXPECT_EQ(home->accesos()->columnas(), home->accesos()->width() > 520 ? 3 : 2);
    ASSERT_TRUE(cargado(home)) << "the narrow layout shows the same data";
}

TEST_F(HomeScreenTest, NarrowTilesTakeThreeColumnsAboveWidth520AndTwoUpToIt) {
    // The wide layout has four columns whatever the width, even at 300, where the narrow rule
    // would give two.
    EXPECT_EQ(GrillaDeAccesos::columnasPara(true, 300), 4);
    GrillaDeAccesos grilla;
    std::vector<AccesoSeccion *> tiles;
    // Five tiles are enough to fill one row and start a second with either two or three columns,
    // which the checks on `tiles[columnas]` below rely on.
    for (int i = 0; i < 5; ++i) tiles.push_back(new AccesoSeccion("people", QString::number(i), Qt::blue, [] {}));
    grilla.setAccesos(tiles);
    grilla.show();
    // 520 and 521 sit on both sides of the limit. Ending with 300 after 900 makes the grid go back
    // from three columns to two, not just grow.
    for (const auto &[ancho, columnas] : {std::pair{520, 2}, {521, 3}, {900, 3}, {300, 2}}) {
        SCOPED_TRACE(ancho);
        grilla.resize(ancho, 300);
        test::processEvents();
        EXPECT_EQ(grilla.columnas(), columnas);
        // What is left after the gaps of 12 is shared equally: 520 gives (520 - 12) / 2 = 254 and
        // 521 gives (521 - 24) / 3 = 165. The division drops a remainder, hence the tolerance of
        // one pixel.
        const int esperado = (ancho - 12 * (columnas - 1)) / columnas;
        EXPECT_NEAR(tiles[0]->width(), esperado, 1);
        EXPECT_EQ(tiles[1]->x(), tiles[0]->width() + 12);
        EXPECT_EQ(tiles[columnas]->x(), 0) << "the next row";
        EXPECT_EQ(tiles[columnas]->y(), tiles[0]->height() + 12);
    }
}

// The expected tiles come from the same section list the app builds for the user, so a new section
// is covered without touching this test. Clicking through them shows that the tiles lead
// somewhere, but the kind of page opened is not checked here.
TEST_F(HomeScreenTest, EverySectionTheUserMayOpenIsReachableFromItsTile) {
    for (const auto &[caso, user] : {std::pair{"administrator", test::administradorDeCaja()},
                                     std::pair{"cashier", conPermisos({ingresarVentas})}}) {
        SCOPED_TRACE(caso);
        usuario = user;
        resetContainer();
        HomeScreen *home = abrirInicio(800, 900);
        // The new sale section is left out because the summary offers it as its own button and the
        // grid does not repeat it.
        QStringList esperadas;
        for (const AppSectionRecord &r : app_section::buildAppSections(user))
            if (r.visible && r.section != AppSection::nuevaVenta) esperadas << r.label;
        ASSERT_EQ(etiquetas(home), esperadas);
        for (int i = 0; i < int(esperadas.size()); ++i) {
            SCOPED_TRACE(esperadas[i].toStdString());
            // The home page is looked up again for every click instead of using `home`, so the
            // loop does not depend on the pointers taken before a page was pushed and popped.
            QTest::mouseClick(top<HomeScreen>()->accesos()->accesos()[size_t(i)], Qt::LeftButton);
            test::processEvents();
            // An assertion and not an expectation: if nothing was pushed, the `pop` that follows
            // would act on the home page itself.
            ASSERT_EQ(pages()->depth(), 2) << "pushed on top of the home page";
            pages()->pop();
            test::processEvents();
            ASSERT_NE(top<HomeScreen>(), nullptr);
        }
    }
}

TEST_F(HomeScreenTest, TheSalesPanelAndTheNewSaleButtonFollowThePermissions) {
    // The two permissions are independent, so the table holds their four combinations. The last
    // one must stay last, because the click after the loop uses the page it leaves open.
    const struct {
        const char *caso;
        QStringList permisos;
        bool panel, boton;
    } casos[] = {
        {"neither", {}, false, false},
        {"sells only", {ingresarVentas}, false, true},
        {"sees sales only", {consultarVentas}, true, false},
        {"both", {ingresarVentas, consultarVentas}, true, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        usuario = conPermisos(c.permisos);
        resetContainer();
        // Earlier rounds have already asked for the statistics, so the check below compares with
        // this number and expects one more request, or none without the permission.
        const size_t antes = pedidos("/ventas/estadisticas");
        HomeScreen *home = abrirInicio(1280, 800);
        ASSERT_TRUE(cargado(home));
        ResumenDelDia *r = home->resumen();
        EXPECT_EQ(r->panel() != nullptr, c.panel);
        EXPECT_EQ(r->boton() != nullptr, c.boton);
        EXPECT_EQ(pedidos("/ventas/estadisticas") - antes, c.panel ? 1u : 0u) << "asked only by who may see them";
        const int fila = r->width();
        if (c.panel && c.boton) {
            // After the gap of 16 the row is shared 3 : 2. A row of 1016 would give 600 to the
            // panel and 400 to the button; two pixels of slack cover the rounding.
            EXPECT_NEAR(r->panel()->width(), (fila - 16) * 3 / 5, 2);
            EXPECT_NEAR(r->boton()->width(), (fila - 16) * 2 / 5, 2);
            EXPECT_EQ(r->panel()->height(), r->boton()->height());
        } else if (c.panel) {
            EXPECT_EQ(r->panel()->width(), fila);
        } else if (c.boton) {
            EXPECT_EQ(r->boton()->width(), fila) << "the button alone takes the whole row";
        } else {
            EXPECT_LT(r->caja()->y(), 120) << "the cards follow the greeting";
        }
    }
    // The page of the last case, which has both permissions, is still on top, so the button exists
    // here.
    QTest::mouseClick(top<HomeScreen>()->resumen()->boton(), Qt::LeftButton);
    EXPECT_TRUE(waitForTop<PosScreen>());
}

TEST_F(HomeScreenTest, CardsShowTheDataAndOpenTheirPages) {
    usuario = conPermisos({ingresarVentas, consultarVentas});
    resetContainer();
    HomeScreen *home = abrirInicio(1280, 800);
    ASSERT_TRUE(cargado(home));
    ResumenDelDia *r = home->resumen();
    // 4865000 hundredths are 48650 pesos, written with a point for the thousands and without
    // decimals when they are zero.
    EXPECT_EQ(r->panel()->total(), "$ 48.650");
    EXPECT_EQ(r->panel()->cantidad(), "23 ventas");
    EXPECT_EQ(r->caja()->bloque()->linea(), "En efectivo: $ 9.700");
    EXPECT_EQ(r->socios()->bloque()->titulo(), "3 socios por vencer");
    EXPECT_EQ(r->socios()->bloque()->linea(), "1 con la cuota vencida");
    EXPECT_EQ(r->avisos()->stock()->titulo(), "4 productos para reponer");
    EXPECT_EQ(r->avisos()->avisos()->titulo(), "1 aviso");
    // The counts of both groups come back in the summary of a request for the members about to
    // expire, so the filter sent is part of what the card relies on.
    EXPECT_EQ(service.requests("GET", "/gimnasio/vencimientos").back().query, "estado=por_vencer");
    EXPECT_TRUE(r->findChild<QLabel *>("saludo")->text().endsWith(", Carolina"));
    EXPECT_EQ(test::richTextRendered(home), QStringList());
    EXPECT_FALSE(test::grabToPng(pages()->window(), QStringLiteral("home_1280x800")).isEmpty());

    // The cards sit equal in height on one row, 1 : 1 : 2.
    EXPECT_EQ(r->caja()->height(), r->avisos()->height());
    EXPECT_NEAR(r->avisos()->width(), 2 * r->caja()->width(), 2);

    // Clicks near the corner of the target, tests the page on top and goes back. The answer is
    // kept before the `pop`, since the page under test is gone after it. With nothing opened the
    // depth is still 1 and the `pop` is skipped, so a failed click does not take the home page
    // away from the next checks.
    const auto abre = [&](QWidget *target, auto esperado) {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(10, 10));
        test::processEvents();
        const bool ok = esperado(pages()->top());
        if (pages()->depth() > 1) pages()->pop();
        test::processEvents();
        return ok;
    };
    EXPECT_TRUE(abre(r->caja(), [](QWidget *p) { return dynamic_cast<CajaScreen *>(p) != nullptr; }));
    // The summary is fetched from the page on top after each return, as a relayout in between
    // could have replaced the cards.
    r = top<HomeScreen>()->resumen();
    // This page is recognised by the title in its scaffold, while the other targets are recognised
    // by their class.
    EXPECT_TRUE(abre(r->socios(), [](QWidget *p) {
        auto *s = p->findChild<AppScaffold *>();
        return s && s->title() == "Vencimientos";
    }));
    r = top<HomeScreen>()->resumen();
    EXPECT_TRUE(abre(r->avisos()->stock(), [](QWidget *p) { return dynamic_cast<StockFaltanteScreen *>(p) != nullptr; }));
    r = top<HomeScreen>()->resumen();
    EXPECT_TRUE(abre(r->avisos()->avisos(), [](QWidget *p) { return dynamic_cast<NotificacionesScreen *>(p) != nullptr; }));
    r = top<HomeScreen>()->resumen();
    EXPECT_EQ(pages()->depth(), 1);
    // Two pixels below the top edge the click is aimed at the card itself and not at one of its
    // two blocks, which do have actions.
    QTest::mouseClick(r->avisos(), Qt::LeftButton, {}, QPoint(r->avisos()->width() / 2, 2));
    test::processEvents();
    EXPECT_EQ(pages()->depth(), 1) << "the notices card has no action of its own";

    HomeScreen *narrow = abrirInicio(800, 900);
    ASSERT_TRUE(cargado(narrow));
    EXPECT_EQ(narrow->accesos()->columnas(), 3);
    EXPECT_FALSE(test::grabToPng(pages()->window(), QStringLiteral("home_800x900")).isEmpty());
}

TEST_F(HomeScreenTest, FailedCardsWithNothingKeptShowNoData) {
    // This permission is what makes the sales panel exist, so `r->panel()` can be used below
    // without a null check.
    usuario = conPermisos({consultarVentas});
    resetContainer();
    // The failures are scripted before the page opens, so no card has an earlier value to fall
    // back on. With one kept, a card would go on showing it.
    service.on("GET", "/ventas/estadisticas", Answer::json(500, {{"message", "caído"}}));
    service.on("GET", "/gimnasio/vencimientos", Answer::json(500, {{"message", "caído"}}));
    service.on("GET", "/caja/actual", Answer::json(500, {{"message", "caído"}}));
    service.on("GET", "/notificaciones", Answer::json(500, {{"message", "caído"}}));
    HomeScreen *home = abrirInicio(1280, 800);
    ResumenDelDia *r = home->resumen();
    // The four requests end in no set order, so each card is waited for by itself. The members
    // card is an assertion, the rest are expectations, so one that fails still lets the others be
    // reported.
    ASSERT_TRUE(test::waitUntil([&] { return r->socios()->bloque()->linea() == "Sin datos"; }));
    EXPECT_TRUE(test::waitUntil([&] { return r->panel()->cantidad() == "Sin datos"; }));
    EXPECT_EQ(r->panel()->total(), "—");
    EXPECT_TRUE(test::waitUntil([&] { return r->caja()->bloque()->linea() == "Sin datos"; }));
    // The neutral title matters: "Caja cerrada" here would present a failed read as a known state
    // of the register.
    EXPECT_EQ(r->caja()->bloque()->titulo(), "Caja");
    EXPECT_TRUE(test::waitUntil([&] { return r->avisos()->stock()->linea() == "No se pudo leer el stock"; }));
    EXPECT_FALSE(test::grabToPng(pages()->window(), QStringLiteral("home_sin_datos")).isEmpty());
}

// Notices that could not be read are no good news: while 4 articles may be at their minimum the
// card says the stock and the notices could not be read, until a read succeeds.
TEST_F(HomeScreenTest, TheStockCardSaysItCouldNotReadTheStockWhenItsRequestFails) {
    // Three ways for the same read to fail: an error status, a lost connection, and a good status
    // whose body lacks the `data` list. They must look alike on the card. The window sizes vary so
    // that the pictures cover both layouts.
    const struct {
        const char *caso;
        Answer answer;
        int ancho, alto;
    } fallas[] = {
        {"an error answer", Answer::json(500, {{"message", "caído"}}), 1280, 800},
        {"no answer (offline)", Answer::dropped(), 800, 600},
        {"a body that does not read", Answer::json({{"total", 4}}), 1024, 768},
    };
    for (const auto &f : fallas) {
        SCOPED_TRACE(f.caso);
        // An empty page takes the place of the home page of the previous round before the
        // container is reset, so no old card is still listening to it. The events are processed in
        // between to let that page go.
        pages()->replaceAll(new QWidget);
        test::processEvents();
        resetContainer();
        service.on("GET", "/notificaciones", f.answer);
        HomeScreen *home = abrirInicio(f.ancho, f.alto);
        EstadoAvisos *avisos = home->resumen()->avisos();
        ASSERT_TRUE(test::waitUntil([&] { return avisos->stock()->linea() == "No se pudo leer el stock"; }))
            << avisos->stock()->titulo().toStdString();
        EXPECT_EQ(avisos->stock()->titulo(), "Stock");
        // The muted colour and the missing accent are the point of the test: green would say that
        // nothing is short, and red or amber that something is.
        EXPECT_EQ(avisos->stock()->color(), palette::muted);
        EXPECT_EQ(avisos->avisos()->titulo(), "Avisos");
        EXPECT_EQ(avisos->avisos()->linea(), "No se pudieron leer los avisos");
        EXPECT_EQ(avisos->acento(), std::nullopt);
        EXPECT_FALSE(test::grabToPng(pages()->window(), QStringLiteral("home_avisos_ilegibles_%1x%2").arg(f.ancho).arg(f.alto))
                         .isEmpty());
        test::grabToPng(avisos, QStringLiteral("home_avisos_ilegibles_tarjeta_%1").arg(f.ancho));

        // Read again once the service answers: the count shows.
        service.on("GET", "/notificaciones", Answer::json(notificacionesJson()));
        pressRefresh();
        // The card is taken again from the page on top, and the wait then polls that one.
        avisos = top<HomeScreen>()->resumen()->avisos();
        EXPECT_TRUE(test::waitUntil([&] { return avisos->stock()->titulo() == "4 productos para reponer"; }))
            << avisos->stock()->titulo().toStdString();
        EXPECT_EQ(avisos->avisos()->titulo(), "1 aviso");
    }
}

TEST_F(HomeScreenTest, RefreshAsksForSalesAndNoticesAndTurnsUntilTheRegisterIsBack) {
    usuario = conPermisos({consultarVentas});
    resetContainer();
    HomeScreen *home = abrirInicio(1280, 800);
    ASSERT_TRUE(cargado(home));
    // Counts taken once loading is over, so the requests of the first load are not mistaken for
    // those of the refresh.
    const size_t ventas = pedidos("/ventas/estadisticas"), avisos = pedidos("/notificaciones"),
                 cajas = pedidos("/caja/actual"), vencimientos = pedidos("/gimnasio/vencimientos");

    // A gate for the register answer: the scripted handler waits on it, which holds the refresh
    // open as long as the test needs. The future is shared and stays ready once opened, so the
    // second refresh with F5 passes straight through.
    auto abrir = std::make_shared<std::promise<void>>();
    std::shared_future<void> puerta = abrir->get_future().share();
    service.on("GET", "/caja/actual", [puerta](const test::RecordedRequest &) {
        // The wait has a limit, so a gate that is not opened delays the handler by ten seconds at
        // worst instead of blocking it for good.
        puerta.wait_for(std::chrono::seconds(10));
        return Answer::json(test::cajaAbiertaJson());
    });
    // Opens the gate however the test is left, including the early return of a failed assertion.
    // On the normal path the gate is already open by then, and the second `set_value` throws,
    // which the empty catch absorbs because a destructor must not let it out.
    struct Abrir {
        std::shared_ptr<std::promise<void>> p;
        ~Abrir() {
            try {
                p->set_value();
            } catch (...) {
            }
        }
    } siempre{abrir};

    pressRefresh();
    RefreshAction *accion = home->actualizar();
    EXPECT_TRUE(accion->isRunning());
    ASSERT_TRUE(test::waitUntil([&] { return pedidos("/caja/actual") == cajas + 1; }));
    EXPECT_TRUE(test::waitUntil([&] { return pedidos("/ventas/estadisticas") == ventas + 1; }));
    EXPECT_TRUE(test::waitUntil([&] { return pedidos("/notificaciones") == avisos + 1; }));
    test::processEvents();
    EXPECT_TRUE(accion->isRunning()) << "the register is not back yet";
    abrir->set_value();
    EXPECT_TRUE(test::waitUntil([&] { return !accion->isRunning(); }));
    EXPECT_EQ(pedidos("/gimnasio/vencimientos"), vencimientos) << "the expirations are not refreshed";

    pressF5();
    // Both conditions are tested together. A stopped action alone would also be true before the
    // refresh starts, and the count alone is reached while the answer is still on its way.
    EXPECT_TRUE(test::waitUntil([&] { return pedidos("/caja/actual") == cajas + 2 && !accion->isRunning(); }));
    EXPECT_TRUE(test::waitUntil([&] { return pedidos("/ventas/estadisticas") == ventas + 2; }));
}

TEST_F(HomeScreenTest, SigningOutFromTheTopBarReturnsToTheSignInPage) {
    service.on("POST", "/logout", Answer::json({{"message", "ok"}}));
    HomeScreen *home = abrirInicio(1280, 800);
    ASSERT_TRUE(cargado(home));
    // Found by its tooltip among the buttons of the bar. It starts as null so that a changed text
    // ends in a clear failure and not in a click on nothing.
    IconButton *salir = nullptr;
    for (auto *b : home->topBar()->findChildren<IconButton *>())
        if (b->toolTip() == "Cerrar sesión") salir = b;
    ASSERT_NE(salir, nullptr);
    QTest::mouseClick(salir, Qt::LeftButton);
    EXPECT_TRUE(waitForTop<LoginScreen>());
    // A depth of 1 shows that the sign-in page replaced the pages and was not pushed on top of
    // them, so there is no way back to the home page.
    EXPECT_EQ(pages()->depth(), 1);
}

// Goes through the three choices of the dialog in one session: cancel, send first, and leave
// anyway. The queue is shared between the steps, so their order matters: cancelling must leave
// both operations there for the sending step.
TEST_F(HomeScreenTest, SigningOutWithPendingOperationsSaysHowManyAndCanSendThemFirst) {
    service.on("POST", "/logout", Answer::json({{"message", "ok"}}));
    service.on("GET", "/sync/pull", Answer::json({{"server_time", "T1"}}));
    HomeScreen *home = abrirInicio(1280, 800);
    ASSERT_TRUE(cargado(home));
    // Read from the container, so the operations are queued in the same database the sign-out
    // looks at.
    auto db = container().read(sync_providers::appDatabaseProvider);
    for (const char *id : {"m1", "m2"})
        test::runSync(offline_queue::encolarOperacion(
            *db, {.entidadLocalId = id,
                  .ocurridaEn = QDateTime(QDate(2026, 3, 7), QTime(9, 5), Qt::UTC),
                  .payload = OrderedJson{{"id", id}, {"tipo", "ingreso"}, {"monto", 100}, {"nota", "x"}, {"device_id", "dev-1"}},
                  .tipoOperacion = QStringLiteral("registrar_movimiento")}));
    // Presses the button and reports whether the question appeared, recognised by its option to
    // send first.
    auto salir = [&] {
        for (auto *b : home->topBar()->findChildren<IconButton *>())
            if (b->toolTip() == "Cerrar sesión") QTest::mouseClick(b, Qt::LeftButton);
        return waitShown(QStringLiteral("enviarYSalir"));
    };

    // Cancelled: nothing sent, still signed in.
    ASSERT_TRUE(salir());
    EXPECT_TRUE(textOf(QStringLiteral("pregunta")).startsWith("Hay 2 operaciones hechas sin conexión"));
    test::grabToPng(dialog(), "cierre_con_pendientes");
    click(QStringLiteral("cancelar"));
    ASSERT_TRUE(waitNoDialog());
    test::processEvents();
    EXPECT_TRUE(service.requests("POST", "/logout").empty());
    // The same pointer, not just the same kind of page: cancelling did not rebuild the home page.
    EXPECT_EQ(top<HomeScreen>(), home);

    // Sent first: the sign-out waits for the replay; what the service did not take is asked
    // about again, and then signing out anyway leaves it queued.
    service.on("POST", "/caja/movimiento",
               std::vector<Answer>{Answer::json(201, {{"id", "m1"}}), Answer::dropped()});
    // The scripted answers are used in order: the first operation is accepted with 201 and the
    // second gets no answer. One of the two therefore stays queued, and the question returns in
    // the singular.
    ASSERT_TRUE(salir());
    click(QStringLiteral("enviarYSalir"));
    ASSERT_TRUE(test::waitUntil([&] { return textOf(QStringLiteral("pregunta")).startsWith("Hay 1 operación hecha sin conexión"); }));
    // Both operations were tried, yet no sign-out was sent, since something remained in the queue.
    EXPECT_EQ(service.requests("POST", "/caja/movimiento").size(), 2u);
    EXPECT_TRUE(service.requests("POST", "/logout").empty());
    click(QStringLiteral("salirIgual"));
    EXPECT_TRUE(waitForTop<LoginScreen>());
    EXPECT_EQ(service.requests("POST", "/logout").size(), 1u);
    // Read from the database after the sign-out: leaving ends the session but keeps the operation
    // that was not taken. It is `m2`, the one whose request was dropped.
    const auto quedan = test::runSync(db->select(db->operacionesPendientes).get());
    ASSERT_EQ(quedan.size(), 1u);
    EXPECT_EQ(quedan[0].entidadLocalId, "m2");
}

// The wording has a singular and a plural form, so one case of each is checked. For the plural the
// first sentence is enough, as it holds the number and the words that agree with it.
TEST(CierreDeSesion, TheWarningCountsTheOperations) {
    EXPECT_EQ(cierre_de_sesion::aviso(1),
              "Hay 1 operación hecha sin conexión que todavía no se envió al servicio. Si cerrás la sesión ahora, se van a "
              "enviar cuando alguien vuelva a ingresar a este negocio en este equipo, a nombre de esa persona.");
    EXPECT_TRUE(cierre_de_sesion::aviso(3).startsWith("Hay 3 operaciones hechas sin conexión que todavía no se enviaron al servicio."));
}

} // namespace home_test
