// The notifications bell (badge, colour, tooltip, polling) and the notifications page (cards
// in the service's order, "Todo en orden", the page each kind opens), against the fake service.
#include "screens/notificaciones/notificaciones_boton.h"
#include "screens/notificaciones/notificaciones_screen.h"

#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/widgets/pagina_con_estados.h"
#include "fake_timers.h"
#include "app/screens/pages_fixture.h"
#include "plain_text_check.h"
#include "providers/notificaciones_providers.h"
#include "screens/home/home_top_bar.h"
#include "screens/notificaciones/aviso_notificacion.h"
#include "screens/notificaciones/stock_faltante_screen.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "screens/ventas/point_cobros_screen.h"
#include "signed_in.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using test::Answer;
using OJ = nlohmann::ordered_json;

namespace notificaciones_test {

// Builds one notice as the service sends it. A null nivel or detalle leaves its key out instead of
// sending a null: aviso("stock", nullptr, "Stock", nullptr, 1) has just tipo, titulo and cantidad.
OJ aviso(const char *tipo, const char *nivel, const char *titulo, OJ detalle, int cantidad) {
    OJ a{{"tipo", tipo}, {"titulo", titulo}, {"cantidad", cantidad}};
    if (nivel) a["nivel"] = nivel;
    if (!detalle.is_null()) a["detalle"] = detalle;
    return a;
}

// One notice for each case the cards must handle: two alerts, one without detail, and a last one
// with no level, a kind that has no page and markup in its title. Tests pick cards by these
// positions, so the order matters.
OJ cuatroAvisos() {
    return {{"total", 4},
            {"data",
             {aviso("stock", "alerta", "Stock bajo", "2 sin stock", 3),
              aviso("point", "alerta", "Cobros con Point sin venta", "1 cobro aprobado", 1),
              aviso("presupuesto", "aviso", "Presupuestos por vencer", nullptr, 2),
              aviso("vencimientos", nullptr, "<b>Cuotas</b> por vencer", "3 esta semana", 3)}}};
}

// Fixture for the bell and the page, which are fed by the same provider. A test registers an
// answer, opens either widget, and compares what it shows with the number of requests in
// pedidos(), which reveals a missing read as well as a repeated one.
class NotificacionesTest : public test::PagesFixture {
protected:
    // A desk user who may see the sales (and so the Point charges and the quotes).
    virtual UserModel usuario() { return test::user("Ana", {}, {}, {"consultar_ventas"}); }
    // Goes through the virtual usuario(), so a derived fixture changes the signed-in user by
    // overriding that alone.
    std::vector<state::Override> overrides() override { return {test::signedInAs(usuario())}; }
    void SetUp() override {
        PagesFixture::SetUp();
        AppTheme::light().apply(nav.get());
    }

    // Answers `body` from now on and has the list read again.
    void responder(const Answer &answer) {
        // The answer must be in place before the invalidation, or the new read could get the old
        // one. The read is then run to its end, failed or not, and the events let the widgets show
        // it.
        service.on("GET", "/notificaciones", answer);
        container().invalidate(notificaciones_providers::notificacionesProvider);
        test::runSync(container().read(notificaciones_providers::notificacionesProvider.future()));
        test::processEvents();
    }
    // Counts from the start of the test, so expected numbers add up over its steps.
    size_t pedidos() const { return service.requests("GET", "/notificaciones").size(); }

    // A page holding only a bell.
    NotificacionesBoton *abrirCampana() {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        // The layout makes the bell a child of the page, so the returned pointer is valid only
        // while that page exists.
        auto *bell = new NotificacionesBoton;
        v->addWidget(bell, 0, Qt::AlignLeft | Qt::AlignTop);
        open(page);
        return bell;
    }

    // The texts of the visible labels under `w`.
    static QStringList textosDe(QWidget *w) {
        QStringList out;
        if (!w) return out;
        // Labels that exist but are not showing are left out, so the text of another state of the
        // page does not count.
        for (auto *l : w->findChildren<QLabel *>())
            if (l->isVisible()) out << l->text();
        return out;
    }

    // The order is that of the child list, which the tests compare with the order of the notices.
    std::vector<AvisoNotificacion *> tarjetas() const {
        std::vector<AvisoNotificacion *> out;
        for (auto *a : pages()->top()->findChildren<AvisoNotificacion *>()) out.push_back(a);
        return out;
    }
};

TEST_F(NotificacionesTest, TheBadgeCountsTheServiceTotalAndTurnsRedForAnAlert) {
    auto *bell = abrirCampana();
    // The rows run in turn on the same bell. 99 is shown as it is, 100 and 150 become "99+", and
    // the tooltip keeps the exact number. An alert turns the badge red, and a read that failed
    // gives a muted "?". The last row follows three failed reads and shows that the bell recovers.
    const struct {
        const char *caso;
        Answer answer;
        QString badge;
        QColor color;
        QString tooltip;
    } casos[] = {
        {"nothing", Answer::json({{"total", 0}, {"data", OJ::array()}}), "", palette::accent, "Notificaciones"},
        {"99 notices", Answer::json({{"total", 99}, {"data", {aviso("stock", "aviso", "Stock", nullptr, 9)}}}), "99",
         palette::accent, "Notificaciones (99)"},
        {"100", Answer::json({{"total", 100}, {"data", {aviso("point", "alerta", "Point", nullptr, 1)}}}), "99+",
         palette::statusRed, "Notificaciones (100)"},
        {"150, no level", Answer::json({{"total", 150}, {"data", {aviso("stock", nullptr, "Stock", nullptr, 1)}}}),
         "99+", palette::accent, "Notificaciones (150)"},
        {"no total though there are notices", Answer::json({{"data", {aviso("stock", "alerta", "S", nullptr, 1)}}}), "",
         palette::statusRed, "Notificaciones"},
        // Not read: the count is not known, which is not none.
        {"malformed body", Answer::json({{"total", 5}, {"data", {{{"tipo", "stock"}}}}}), "?", palette::muted,
         "Notificaciones: no se pudieron leer los avisos"},
        {"error answer", Answer::json(500, {{"message", "caído"}}), "?", palette::muted,
         "Notificaciones: no se pudieron leer los avisos"},
        {"no answer", Answer::dropped(), "?", palette::muted, "Notificaciones: no se pudieron leer los avisos"},
        {"read again", Answer::json({{"total", 2}, {"data", {aviso("stock", "aviso", "S", nullptr, 2)}}}), "2",
         palette::accent, "Notificaciones (2)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        responder(c.answer);
        EXPECT_EQ(bell->badgeText(), c.badge);
        // An empty badge draws nothing, so its colour is not compared.
        if (!c.badge.isEmpty()) {
            EXPECT_EQ(bell->badgeColor(), c.color);
        }
        EXPECT_EQ(bell->toolTip(), c.tooltip);
    }
    // An alert again, so that the saved picture has the red badge.
    responder(Answer::json({{"total", 7}, {"data", {aviso("stock", "alerta", "S", nullptr, 7)}}}));
    EXPECT_FALSE(test::grabToPng(bell, QStringLiteral("notificaciones_campana")).isEmpty());

    QTest::mouseClick(bell, Qt::LeftButton);
    EXPECT_TRUE(waitForTop<NotificacionesScreen>());
}

TEST_F(NotificacionesTest, TheBellAsksAgainEvery180SecondsAndOnReturnToTheForeground) {
    test::FakeTimers timers;
    // The fake timers must be installed before the bell is made, so that its poll runs on them.
    test::FakeTimersScope scope(timers);
    service.on("GET", "/notificaciones", Answer::json({{"total", 1}, {"data", {aviso("stock", "aviso", "S", nullptr, 1)}}}));
    auto *bell = abrirCampana();
    ASSERT_TRUE(test::waitUntil([&] { return bell->badgeText() == "1"; }));
    // Opening the bell reads once, without waiting for the first tick.
    EXPECT_EQ(pedidos(), 1u);

    // 179 seconds bring nothing and one more reaches the 180 of the interval.
    timers.advance(std::chrono::seconds(179));
    test::processEvents();
    EXPECT_EQ(pedidos(), 1u);
    timers.advance(std::chrono::seconds(1));
    EXPECT_TRUE(test::waitUntil([&] { return pedidos() == 2; }));

    fakes.lifecycle->set(platform::AppLifecycleState::inactive);
    test::processEvents();
    EXPECT_EQ(pedidos(), 2u) << "only coming back to the foreground asks";
    // Coming back reads at once; the fake clock has not moved since the last tick.
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    EXPECT_TRUE(test::waitUntil([&] { return pedidos() == 3; }));

    // Gone with its page: no more polling, no more lifecycle observer.
    pages()->replaceAll(new QWidget);
    // Lets the replaced page and its bell be destroyed before time moves on.
    test::processEvents();
    // 400 seconds would hold two more ticks, at 180 and 360, if the poll were still alive.
    timers.advance(std::chrono::seconds(400));
    fakes.lifecycle->set(platform::AppLifecycleState::inactive);
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    test::processEvents();
    EXPECT_EQ(pedidos(), 3u);
    EXPECT_TRUE(timers.pending().empty());
}

TEST_F(NotificacionesTest, OnePollForTheApplicationHoweverManyBellsAreOpen) {
    test::FakeTimers timers;
    test::FakeTimersScope scope(timers);
    service.on("GET", "/notificaciones", Answer::json({{"total", 1}, {"data", {aviso("stock", "aviso", "S", nullptr, 1)}}}));
    // Three pages stacked, each with its bell, as three section pages each have their top bar.
    std::vector<QPointer<NotificacionesBoton>> bells;
    // QPointer turns null when its bell is destroyed, which is how the test later sees that a page
    // is gone.
    for (int i = 0; i < 3; ++i) bells.emplace_back(abrirCampana());
    ASSERT_TRUE(test::waitUntil([&] { return bells[2]->badgeText() == "1"; }));
    // Three bells, one request: they share the provider's read.
    EXPECT_EQ(pedidos(), 1u);
    // Counts only waits of 180000 ms, the 180 seconds of the poll, so timers with another interval
    // do not disturb the result.
    const auto timersDeSondeo = [&] {
        const auto pendientes = timers.pending();
        return std::count(pendientes.begin(), pendientes.end(), std::chrono::milliseconds(180000));
    };
    EXPECT_EQ(timersDeSondeo(), 1);

    timers.advance(std::chrono::seconds(180));
    ASSERT_TRUE(test::waitUntil([&] { return pedidos() == 2; }));
    // The wait above ends as soon as the second request arrives; running the events gives a
    // surplus one the chance to show up before the count.
    test::processEvents();
    EXPECT_EQ(pedidos(), 2u) << "one request per tick, not one per bell";
    fakes.lifecycle->set(platform::AppLifecycleState::inactive);
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    ASSERT_TRUE(test::waitUntil([&] { return pedidos() == 3; }));
    test::processEvents();
    EXPECT_EQ(pedidos(), 3u) << "one request per return to the foreground";

    // The poll outlives the pages closed above the first; it ends with the last bell.
    pages()->pop();
    pages()->pop();
    test::processEvents();
    // Two pages were closed, so the second and third bells are gone and only the first keeps the
    // poll going.
    ASSERT_FALSE(bells[1]);
    timers.advance(std::chrono::seconds(180));
    ASSERT_TRUE(test::waitUntil([&] { return pedidos() == 4; }));
    EXPECT_EQ(bells[0]->badgeText(), "1");
    pages()->replaceAll(new QWidget);
    test::processEvents();
    // With the last bell gone no timer may be left, neither the poll nor any other.
    EXPECT_TRUE(timers.pending().empty());
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    test::processEvents();
    EXPECT_EQ(pedidos(), 4u);
}

TEST_F(NotificacionesTest, ThePageListsTheCardsInOrderAndEachKindOpensItsPage) {
    service.on("GET", "/notificaciones", Answer::json(cuatroAvisos()));
    // Answers the stock page, which this test opens from its card and again from the button.
    service.on("GET", "/articulos/stock-bajo", Answer::json({{"data", OJ::array()}, {"sin_stock", 0}}));
    open(new NotificacionesScreen);
    ASSERT_TRUE(test::waitUntil([&] { return tarjetas().size() == 4; }));
    const auto cards = tarjetas();
    // The level gives the colour: "alerta" is red, while "aviso" and a missing level are amber. A
    // kind without an icon of its own gets the bell, and a missing detail leaves its label empty.
    const struct {
        QString titulo, detalle, icono;
        QColor color;
    } esperadas[] = {
        {"Stock bajo", "2 sin stock", "remove_shopping_cart", palette::statusRed},
        {"Cobros con Point sin venta", "1 cobro aprobado", "point_of_sale", palette::statusRed},
        {"Presupuestos por vencer", "", "request_quote", palette::statusAmber},
        {"<b>Cuotas</b> por vencer", "3 esta semana", "notifications", palette::statusAmber},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i]->findChild<QLabel *>("titulo")->text(), esperadas[i].titulo);
        EXPECT_EQ(cards[i]->findChild<QLabel *>("detalle")->text(), esperadas[i].detalle);
        EXPECT_EQ(cards[i]->icono(), esperadas[i].icono);
        EXPECT_EQ(cards[i]->color(), esperadas[i].color);
    }
    // For stock the icon depends on the level as well: the alert above has the crossed cart, a
    // plain notice has the box.
    EXPECT_EQ(AvisoNotificacion::iconoDe(NotificacionModel{"stock", "aviso", "S", "", 1}), "inventory_2");
    EXPECT_EQ(shown("todoEnOrden"), nullptr);
    EXPECT_NE(button("verFaltantes"), nullptr);
    // The last title contains bold markup, which must be shown as typed and not rendered.
    EXPECT_EQ(test::richTextRendered(pages()->top()), QStringList());
    EXPECT_FALSE(test::grabToPng(pages()->window(), QStringLiteral("notificaciones_pagina")).isEmpty());

    const auto abrirTarjeta = [&](size_t i) {
        // Looks the cards up again for each click, since pointers kept from before would dangle if
        // the list had been rebuilt.
        QTest::mouseClick(tarjetas()[i], Qt::LeftButton, {}, QPoint(30, 20));
        test::processEvents();
    };
    abrirTarjeta(0);
    EXPECT_NE(top<StockFaltanteScreen>(), nullptr);
    pages()->pop();
    abrirTarjeta(1);
    EXPECT_NE(top<PointCobrosScreen>(), nullptr);
    pages()->pop();
    abrirTarjeta(2);
    EXPECT_NE(top<PresupuestosListScreen>(), nullptr);
    pages()->pop();
    // The depth is recorded only once the notifications page is back on top, otherwise the
    // comparison below would mean nothing.
    ASSERT_NE(top<NotificacionesScreen>(), nullptr);
    const int depth = pages()->depth();
    abrirTarjeta(3);
    EXPECT_EQ(pages()->depth(), depth) << "another kind opens nothing";
    click("verFaltantes");
    EXPECT_TRUE(waitForTop<StockFaltanteScreen>());
}

TEST_F(NotificacionesTest, ANoticeOpensItsPageOnlyForAUserWhoMayOpenItsSection) {
    const UserModel admin = test::user("Ana", {"admin_comercio"}, {"Administrador"});
    const UserModel consulta = test::user("Caro", {"cajero"}, {"Empleado"}, {"consultar_ventas"});
    const UserModel vende = test::user("Beto", {"cajero"}, {"Empleado"}, {"ingresar_ventas", "ingresar_compras"});
    enum Pagina { ninguna, faltantes, cobros, presupuestos };
    // Anyone signed in may open the stock page. Charges and quotes need an administrator or
    // "consultar_ventas"; being allowed to enter sales is not enough. Without a user those two
    // open nothing, and a kind without a page opens nothing even for an administrator.
    const struct {
        const char *tipo;
        std::optional<UserModel> usuario;
        Pagina pagina;
    } casos[] = {
        {"stock", admin, faltantes},      {"stock", consulta, faltantes},      {"stock", vende, faltantes},
        {"point", admin, cobros},         {"point", consulta, cobros},         {"point", vende, ninguna},
        {"presupuesto", admin, presupuestos}, {"presupuesto", consulta, presupuestos}, {"presupuesto", vende, ninguna},
        {"point", std::nullopt, ninguna}, {"presupuesto", std::nullopt, ninguna}, {"vencimientos", admin, ninguna},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + (c.usuario ? c.usuario->name.toStdString() : "nadie"));
        // The page is built but never pushed on a navigator, so the test owns it and must delete
        // it. Null means that the notice opens nothing.
        std::unique_ptr<QWidget> pagina(NotificacionesScreen::paginaPara(QString::fromUtf8(c.tipo), c.usuario));
        switch (c.pagina) {
        case ninguna: EXPECT_EQ(pagina, nullptr); break;
        case faltantes: EXPECT_NE(dynamic_cast<StockFaltanteScreen *>(pagina.get()), nullptr); break;
        case cobros: EXPECT_NE(dynamic_cast<PointCobrosScreen *>(pagina.get()), nullptr); break;
        case presupuestos: EXPECT_NE(dynamic_cast<PresupuestosListScreen *>(pagina.get()), nullptr); break;
        }
    }
}

// A user who may not see the sales.
class NotificacionesSinVentas : public NotificacionesTest {
protected:
    // May enter sales but not consult them, which is the permission that the charges and the
    // quotes ask for.
    UserModel usuario() override { return test::user("Beto", {"cajero"}, {"Empleado"}, {"ingresar_ventas"}); }
};

TEST_F(NotificacionesSinVentas, TheCardsOfPointChargesAndQuotesOpenNothingTheStockCardStillOpens) {
    service.on("GET", "/notificaciones", Answer::json(cuatroAvisos()));
    service.on("GET", "/articulos/stock-bajo", Answer::json({{"data", OJ::array()}, {"sin_stock", 0}}));
    open(new NotificacionesScreen);
    ASSERT_TRUE(test::waitUntil([&] { return tarjetas().size() == 4; }));
    const int depth = pages()->depth();
    // Positions 1 and 2 of cuatroAvisos are the Point charges and the quotes.
    for (size_t i : {1u, 2u}) {
        QTest::mouseClick(tarjetas()[i], Qt::LeftButton, {}, QPoint(30, 20));
        test::processEvents();
        EXPECT_EQ(pages()->depth(), depth) << i;
    }
    // The depth alone would miss a page opened and closed at once; a request for its data would
    // give it away.
    EXPECT_EQ(service.requests("GET", "/tenant/mercadopago/cobros").size(), 0u);
    EXPECT_EQ(service.requests("GET", "/presupuestos").size(), 0u);
    QTest::mouseClick(tarjetas()[0], Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_TRUE(waitForTop<StockFaltanteScreen>());
}

TEST_F(NotificacionesTest, NoNoticesShowAllInOrderWithTheReportButton) {
    service.on("GET", "/notificaciones", Answer::json({{"total", 0}, {"data", OJ::array()}}));
    open(new NotificacionesScreen);
    ASSERT_TRUE(waitShown("todoEnOrden"));
    EXPECT_TRUE(tarjetas().empty());
    // An empty list and an unread one are separate states, and only one of them may show.
    EXPECT_EQ(shown("avisosSinLeer"), nullptr);
    // The report does not depend on there being notices, so its button stays.
    EXPECT_NE(button("verFaltantes"), nullptr);
    const QStringList textos = textosDe(shown("todoEnOrden"));
    EXPECT_TRUE(textos.contains("Todo en orden"));
    EXPECT_TRUE(textos.contains("No hay productos en el stock mínimo ni cobros pendientes."));
    EXPECT_FALSE(test::grabToPng(pages()->window(), QStringLiteral("notificaciones_todo_en_orden")).isEmpty());
}

// A list that could not be read is not an empty one: the page says so and offers to read it
// again, the bell shows the count as unknown, and once the service is back "Reintentar" shows
// the notices.
TEST_F(NotificacionesTest, AFailedReadIsNotAllInOrderAndReintentarReadsAgain) {
    service.on("GET", "/articulos/stock-bajo", Answer::json({{"data", OJ::array()}, {"sin_stock", 0}}));
    // Three ways to fail, two with an error status and one without any answer; the page and the
    // bell must treat them alike.
    const struct {
        const char *caso;
        Answer answer;
    } fallas[] = {
        {"error answer", Answer::json(500, {{"message", "caído"}})},
        {"unavailable", Answer::json(503, OJ::object())},
        {"no service", Answer::dropped()},
    };
    for (const auto &f : fallas) {
        SCOPED_TRACE(f.caso);
        // Each round starts without the page and the bell of the round before.
        pages()->replaceAll(new QWidget);
        test::processEvents();
        // The bell once saw 17 notices.
        responder(Answer::json({{"total", 17}, {"data", {aviso("stock", "alerta", "Stock bajo", nullptr, 17)}}}));
        auto *bell = abrirCampana();
        // No wait is needed: responder() finished the read before the bell was made, so the bell
        // starts with the value the provider holds.
        ASSERT_EQ(bell->badgeText(), "17");
        responder(f.answer);
        EXPECT_EQ(bell->badgeText(), "?") << "the badge does not vanish";
        EXPECT_EQ(bell->badgeColor(), palette::muted);
        // One picture is enough, as the badge looks the same after each failure. The comparison of
        // addresses works because f refers to the array element itself.
        if (&f == &fallas[0]) test::grabToPng(bell, QStringLiteral("notificaciones_campana_sin_leer"));
        // Opens over the bell's page, so the bell stays alive underneath and can be checked at the
        // end of the round.
        open(new NotificacionesScreen);
        ASSERT_TRUE(waitShown("avisosSinLeer"));
        EXPECT_EQ(shown("todoEnOrden"), nullptr);
        const QStringList textos = textosDe(pages()->top());
        EXPECT_FALSE(textos.contains("Todo en orden")) << textos.join(" | ").toStdString();
        EXPECT_FALSE(textos.contains("No hay productos en el stock mínimo ni cobros pendientes."));
        EXPECT_TRUE(textos.contains("No se pudieron leer los avisos")) << textos.join(" | ").toStdString();
        EXPECT_TRUE(tarjetas().empty());
        ASSERT_NE(shown<QPushButton>("reintentar"), nullptr);
        EXPECT_EQ(shown<QPushButton>("reintentar")->text(), "Reintentar");
        EXPECT_NE(button("verFaltantes"), nullptr) << "the report is read on its own";

        // Still failing: the same, read once more.
        const size_t antes = pedidos();
        click("reintentar");
        ASSERT_TRUE(test::waitUntil([&] { return pedidos() == antes + 1; }));
        ASSERT_TRUE(test::waitUntil([&] {
            // The button may be missing or disabled while the read runs; a click before it is
            // enabled again would not count as a retry.
            auto *b = shown<QPushButton>("reintentar");
            return b && b->isEnabled();
        }));
        EXPECT_NE(shown("avisosSinLeer"), nullptr);
        EXPECT_EQ(shown("todoEnOrden"), nullptr);

        // The service is back.
        service.on("GET", "/notificaciones", Answer::json(cuatroAvisos()));
        click("reintentar");
        ASSERT_TRUE(test::waitUntil([&] { return tarjetas().size() == 4; }));
        EXPECT_EQ(shown("avisosSinLeer"), nullptr);
        // One request for each click, although the covered bell shows the same data.
        EXPECT_EQ(pedidos(), antes + 2);
        // The covered bell follows the retry made on the page, from "?" to the 4 of the new total.
        EXPECT_TRUE(test::waitUntil([&] { return bell->badgeText() == "4"; }));
    }

    service.on("GET", "/notificaciones", Answer::json(500, {{"message", "caído"}}));
    pages()->replaceAll(new QWidget);
    test::processEvents();
    // The provider still holds the four notices of the last round; without this the page could
    // show them instead of the failure.
    container().invalidate(notificaciones_providers::notificacionesProvider);
    for (const QSize tamano : {QSize(800, 600), QSize(1280, 800)}) {
        nav->resize(tamano);
        // Opened on the first pass only; the second size resizes the page already open, so its
        // layout must adapt in place.
        if (!top<NotificacionesScreen>()) open(new NotificacionesScreen);
        ASSERT_TRUE(waitShown("avisosSinLeer"));
        test::processEvents();
        EXPECT_FALSE(test::grabToPng(pages()->window(), QStringLiteral("notificaciones_sin_leer_%1x%2")
                                                            .arg(tamano.width())
                                                            .arg(tamano.height()))
                         .isEmpty());
    }
}

TEST_F(NotificacionesTest, RefreshingThePageAsksAgainAndTurnsUntilTheAnswer) {
    service.on("GET", "/notificaciones", Answer::json({{"total", 0}, {"data", OJ::array()}}));
    open(new NotificacionesScreen);
    ASSERT_TRUE(waitShown("todoEnOrden"));
    // Changing the answer does not touch the open page; the new cards can only come from the
    // refresh.
    service.on("GET", "/notificaciones", Answer::json(cuatroAvisos()));
    pressRefresh();
    // Checked right after the press, while the answer is still to come.
    EXPECT_TRUE(shown<RefreshAction>("actualizar")->isRunning());
    ASSERT_TRUE(test::waitUntil([&] { return tarjetas().size() == 4; }));
    // The action may stop a little after the cards appear, so its end has a wait of its own.
    EXPECT_TRUE(test::waitUntil([&] {
        auto *a = shown<RefreshAction>("actualizar");
        return a && !a->isRunning();
    }));
    // One read for opening the page and one for the refresh.
    EXPECT_EQ(pedidos(), 2u);
}

} // namespace notificaciones_test
