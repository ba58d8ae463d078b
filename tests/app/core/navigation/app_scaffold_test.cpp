/*
 * Drives the frame around the application's pages in a real window: the dark top bar, the sidebar,
 * the title row with its back button, and the body. Each test opens a window of a chosen size,
 * pushes pages on a navigator, lets the pending events run and then looks at the widgets or at a
 * grabbed image. Width decides the layout, so several tests resize while a page is covered and
 * check it once it is on top again. The signed-in user decides which sidebar entries exist.
 */
#include "screens/login/login_screen.h"
#include "core/navigation/app_scaffold.h"

#include "core/navigation/app_sidebar.h"
#include "core/navigation/navigator.h"
#include "section_test_page.h"
#include "core/theme/app_theme.h"
#include "core/widgets/elided_label.h"
#include "screens/home/home_screen.h"
#include "screens/home/home_top_bar.h"
#include "screens/home/live_clock.h"
#include "core/theme/palette.h"
#include "app_fixture.h"
#include "signed_in.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Signs in a cashier with a single permission and keeps one window with its navigator. The window
// is the navigator's parent and destroys it, so the raw pointer is valid only as long as that
// window lives.
class Frame : public test::AppFixture {
protected:
    // The role and the permission fix the twelve entries that the sidebar tests expect; changing
    // them here changes those lists.
    std::vector<state::Override> overrides() override {
        UserModel u = test::user("Ana María Gómez", {"cajero"}, {"Cajero"}, {"consultar_ventas"});
        u.nombreComercio = QStringLiteral("Gimnasio Central");
        return {test::signedInAs(u)};
    }

    void TearDown() override {
        window.reset(); // before the container goes
        test::AppFixture::TearDown();
    }

    // A window holding a navigator, `width` wide.
    Navigator *open(int width, int height = 800) {
        // Assigning here destroys the previous window with its navigator and pages, unless the
        // test has moved it out first.
        window = std::make_unique<QWidget>();
        AppTheme::light().apply(window.get());
        navigator = new Navigator(window.get());
        window->resize(width, height);
        // No layout manages the navigator, so its size has to be set by hand here and again in
        // resize.
        navigator->setGeometry(0, 0, width, height);
        window->show();
        return navigator;
    }

    void resize(int width, int height = 800) {
        window->resize(width, height);
        navigator->setGeometry(0, 0, width, height);
        test::processEvents();
    }

    // findChild searches only below the page, so a page that is itself an AppScaffold is not found
    // this way; the tests that push one keep its pointer or cast top().
    AppScaffold *topScaffold() const { return navigator->top()->findChild<AppScaffold *>(); }

    // Finds an entry by its accessible name. A missing sidebar, as on a narrow window, gives null,
    // just like an unknown label.
    static QAbstractButton *tile(AppSidebar *sidebar, const QString &label) {
        if (!sidebar) return nullptr;
        for (auto *b : sidebar->findChildren<QAbstractButton *>())
            if (b->accessibleName() == label) return b;
        return nullptr;
    }
    static QAbstractButton *tile(AppScaffold *scaffold, const QString &label) { return tile(scaffold->sidebar(), label); }

    // Needs a sidebar, so callers use it only on wide windows.
    static QStringList tileLabels(AppScaffold *scaffold) {
        QStringList out;
        for (auto *b : scaffold->sidebar()->findChildren<QAbstractButton *>()) out << b->accessibleName();
        return out;
    }

    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
};

// The parts of the dark top bar that show nothing on screen: missing, hidden, or drawn as bare
// ink (a part that never paints).
QStringList partesQueNoSeVen(HomeTopBar *bar) {
    // The grab is in device pixels while widget geometry is in logical ones, hence the scaling by
    // the pixel ratio below.
    const QImage imagen = bar->grab().toImage();
    const qreal dpr = imagen.devicePixelRatio();
    // A part counts as seen when at least one pixel in its rectangle differs from the bar's ink by
    // more than 60, summed over red, green and blue. A colour 21 away in each channel gives 63 and
    // counts; 20 in each gives exactly 60 and does not.
    const auto seVe = [&](QWidget *w) {
        if (!w || !w->isVisible() || w->width() <= 0) return false;
        const QRect r = QRect(w->mapTo(bar, QPoint(0, 0)), w->size());
        // QRect's bottom is the last row inside it, so one is added to get the end. A part at top
        // 10 with height 20 has bottom 29; at a ratio of 1.5 the rows run from 15 to 44.
        for (int y = qRound(r.top() * dpr); y < qRound((r.bottom() + 1) * dpr); ++y)
            for (int x = qRound(r.left() * dpr); x < qRound((r.right() + 1) * dpr); ++x) {
                const QColor c = imagen.pixelColor(x, y);
                if (qAbs(c.red() - palette::ink.red()) + qAbs(c.green() - palette::ink.green()) +
                        qAbs(c.blue() - palette::ink.blue()) > 60)
                    return true;
            }
        return false;
    };
    // Returns names rather than a count, so a failed comparison with an empty list prints which
    // parts are missing.
    QStringList faltan;
    for (const char *parte : {"nombreComercio", "nombre", "syncStatusIndicator", "notificacionesBoton", "cerrarSesion"})
        if (!seVe(bar->findChild<QWidget *>(QLatin1String(parte)))) faltan << QLatin1String(parte);
    // The clock is looked up by its type and reported as "reloj".
    if (!seVe(bar->findChild<LiveClock *>())) faltan << QStringLiteral("reloj");
    return faltan;
}

} // namespace

// The limit is strict: 900 is narrow and 901 is wide. The same scaffold goes through both changes,
// and on a narrow window sidebar() is null rather than a hidden widget.
TEST_F(Frame, SidebarOnlyWhenTheWindowIsWiderThan900) {
    open(900);
    navigator->push(new SectionTestPage(AppSection::caja));
    test::processEvents();
    AppScaffold *scaffold = topScaffold();
    ASSERT_NE(scaffold, nullptr);
    EXPECT_EQ(scaffold->sidebar(), nullptr) << "900 is narrow";
    EXPECT_FALSE(scaffold->topBar()->isWide());

    resize(901);
    ASSERT_NE(scaffold->sidebar(), nullptr);
    EXPECT_TRUE(scaffold->sidebar()->isVisible());
    EXPECT_EQ(scaffold->sidebar()->width(), 236);
    EXPECT_EQ(scaffold->sidebar()->geometry().left(), 0);
    EXPECT_TRUE(scaffold->topBar()->isWide());
    // QRect's bottom is one less than the top plus the height, so a sidebar starting right under
    // the bar satisfies this.
    EXPECT_LE(scaffold->topBar()->geometry().bottom(), scaffold->sidebar()->mapTo(scaffold, QPoint(0, 0)).y())
        << "the top bar spans the full width above the sidebar";

    resize(900);
    EXPECT_EQ(scaffold->sidebar(), nullptr);
}

// Starts with the home page below a section page, so a depth of 2 after each click shows that the
// entry replaced the top page instead of piling another on it.
TEST_F(Frame, SidebarListsVisibleSectionsAndReplacesThePage) {
    open(1280);
    navigator->push(new HomeScreen());
    navigator->push(new SectionTestPage(AppSection::caja));
    test::processEvents();
    ASSERT_EQ(navigator->depth(), 2);
    AppScaffold *caja = topScaffold();
    ASSERT_NE(caja->sidebar(), nullptr);
    EXPECT_EQ(tileLabels(caja), (QStringList{"Inicio", "Artículos", "Socios", "Servicios", "Ingresos", "Vencimientos",
                                             "Ventas", "Caja", "Proveedores", "Presupuestos", "Remitos",
                                             "Notas de crédito"}));
    EXPECT_TRUE(tile(caja, "Caja")->property("selected").toBool());
    EXPECT_FALSE(tile(caja, "Inicio")->property("selected").toBool());

    // The selected entry does nothing.
    QWidget *page = navigator->top();
    QTest::mouseClick(tile(caja, "Caja"), Qt::LeftButton);
    test::processEvents();
    EXPECT_EQ(navigator->top(), page);
    EXPECT_EQ(navigator->depth(), 2);

    // Another entry replaces the page: the stack keeps its depth.
    QPointer<QWidget> old = page;
    QTest::mouseClick(tile(caja, "Ventas"), Qt::LeftButton);
    test::processEvents();
    EXPECT_EQ(navigator->depth(), 2);
    QWidget *ventas = navigator->top();
    ASSERT_NE(ventas, nullptr);
    EXPECT_NE(ventas, page);
    // A QPointer turns null when its object is destroyed, which tells a released page from one
    // merely taken off the stack.
    EXPECT_TRUE(old.isNull()) << "the replaced page is released";
    EXPECT_EQ(topScaffold()->title(), "Ventas");
    EXPECT_TRUE(topScaffold()->backButtonShown()) << "the home page lies below";

    // "Inicio" opens the home page in place, where it is the selected, inert entry.
    QTest::mouseClick(tile(topScaffold(), "Inicio"), Qt::LeftButton);
    test::processEvents();
    EXPECT_EQ(navigator->depth(), 2);
    // "Inicio" must bring up a real HomeScreen on top, not uncover the one below, which would
    // lower the depth to 1.
    auto *home = dynamic_cast<HomeScreen *>(navigator->top());
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(tile(home->sidebar(), "Inicio")->property("selected").toBool());
    QTest::mouseClick(tile(home->sidebar(), "Inicio"), Qt::LeftButton);
    test::processEvents();
    EXPECT_EQ(navigator->top(), home);
    EXPECT_EQ(navigator->depth(), 2);
}

// Each page builds its own sidebar, so the scroll position has to be carried from one to the next.
// The test goes through the end, a small offset and the top, and then checks that a second window
// does not take over the position of the first.
TEST_F(Frame, TheSidebarKeepsItsPlaceAcrossPagesAndShowsTheMarkedEntry) {
    open(1280, 480); // too short for the twelve entries
    navigator->push(new SectionTestPage(AppSection::caja));
    test::processEvents();
    // Looked up anew at each call, because the sidebar belongs to the page on top and goes away
    // with it.
    const auto bar = [&] { return topScaffold()->sidebar()->scrollArea()->verticalScrollBar(); };
    // Maps the entry into the viewport's coordinates and asks for its whole rectangle, so an entry
    // cut at the edge counts as out of view.
    const auto inView = [&](const QString &label) {
        QScrollArea *area = topScaffold()->sidebar()->scrollArea();
        QWidget *entry = tile(topScaffold(), label);
        const QRect r(entry->mapTo(area->viewport(), QPoint(0, 0)), entry->size());
        return area->viewport()->rect().contains(r);
    };
    // Without room to scroll, the position checks below would prove nothing.
    ASSERT_GT(bar()->maximum(), 100);
    EXPECT_TRUE(inView("Caja"));

    // Scrolled to the end, the last entry opens its page: the new sidebar stays at the end.
    QTest::keyClick(bar(), Qt::Key_End);
    const int end = bar()->maximum();
    ASSERT_EQ(bar()->value(), end);
    QTest::mouseClick(tile(topScaffold(), "Notas de crédito"), Qt::LeftButton);
    test::processEvents();
    ASSERT_EQ(topScaffold()->title(), "Notas de crédito");
    EXPECT_EQ(bar()->value(), end);
    EXPECT_TRUE(inView("Notas de crédito"));

    // A little way down, an entry near the top: kept there too.
    bar()->triggerAction(QAbstractSlider::SliderToMinimum);
    bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const int near = bar()->value();
    // An offset above zero tells a kept position from one reset to the top.
    ASSERT_GT(near, 0);
    QTest::mouseClick(tile(topScaffold(), "Vencimientos"), Qt::LeftButton);
    test::processEvents();
    ASSERT_EQ(topScaffold()->title(), "Vencimientos");
    EXPECT_EQ(bar()->value(), near);

    // At the top, a page reached another way whose entry lies below the fold: moved just enough.
    bar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // Replaced directly, not by a click in the sidebar. The kept position is 0, which would leave
    // the marked entry out of view, so the new sidebar has to scroll to it.
    navigator->replace(new SectionTestPage(AppSection::notasCredito));
    test::processEvents();
    EXPECT_TRUE(inView("Notas de crédito"));
    EXPECT_GT(bar()->value(), 0);
    EXPECT_TRUE(test::grabToPng(window.get(), "sidebar_keeps_the_marked_entry_in_view").size());

    // A window of its own starts at the top.
    auto *first = navigator;
    // Moved out so that open() does not destroy the first window. With both alive their navigators
    // cannot share an address, which gives the comparison below its meaning.
    std::unique_ptr<QWidget> keep = std::move(window);
    open(1280, 480);
    ASSERT_NE(navigator, first);
    navigator->push(new SectionTestPage(AppSection::articulos));
    test::processEvents();
    // The first window's sidebar is scrolled down at this point, so 0 here shows that the position
    // belongs to each window.
    EXPECT_EQ(bar()->value(), 0);
    keep.reset();
}

// The button depends on the stack: the first page has none, the page above it has one, and going
// back leaves the first without it.
TEST_F(Frame, BackButtonOnlyWithAPageBelow) {
    open(800);
    auto *first = new AppScaffold(QStringLiteral("Primera"), new QLabel(QStringLiteral("x")));
    navigator->push(first);
    test::processEvents();
    EXPECT_FALSE(first->backButtonShown());

    navigator->push(new AppScaffold(QStringLiteral("Detalle"), new QLabel(QStringLiteral("x"))));
    test::processEvents();
    auto *detail = dynamic_cast<AppScaffold *>(navigator->top());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->backButtonShown());
    QTest::mouseClick(detail->findChild<QAbstractButton *>("volver"), Qt::LeftButton);
    test::processEvents();
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_FALSE(first->backButtonShown());
}

// A section page alone in the stack needs no back button while the sidebar is there. On a narrow
// window the sidebar is gone, so the button appears and leads home, although there is no page
// below to return to.
TEST_F(Frame, ASectionsFirstPageOnANarrowWindowGoesBackHomeAndKeepsItsHeader) {
    open(1280);
    navigator->push(new SectionTestPage(AppSection::clientes)); // as the sidebar leaves it: alone
    test::processEvents();
    AppScaffold *socios = topScaffold();
    EXPECT_FALSE(socios->backButtonShown()) << "wide: the sidebar is the way out";
    navigator->push(new AppScaffold(QStringLiteral("Ficha del socio"), new QLabel(QStringLiteral("x"))));
    test::processEvents();

    // The window narrows while the section page is covered, so that page has to take on the narrow
    // layout by the time it is uncovered.
    resize(800, 600);
    QTest::mouseClick(navigator->top()->findChild<QAbstractButton *>("volver"), Qt::LeftButton);
    test::processEvents();
    // The same page must come back, not a new one, or the checks on its header would say nothing
    // about the covered page.
    ASSERT_EQ(topScaffold(), socios);
    EXPECT_EQ(socios->sidebar(), nullptr);
    EXPECT_TRUE(socios->backButtonShown());
    // The dark top bar shows its content at once, not after the next resize.
    auto *bar = socios->findChild<HomeTopBar *>();
    ASSERT_NE(bar, nullptr);
    int shownChildren = 0;
    // Only direct children count, and a visible child with no width does not, since it was never
    // laid out.
    for (auto *w : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w->width() > 0) ++shownChildren;
    EXPECT_GT(shownChildren, 0);
    test::grabToPng(window.get(), "socios_angosto_vuelve_al_inicio");

    QTest::mouseClick(socios->findChild<QAbstractButton *>("volver"), Qt::LeftButton);
    test::processEvents();
    EXPECT_NE(dynamic_cast<HomeScreen *>(navigator->top()), nullptr);
    // Still one page: home took the place of the section page instead of being pushed over it.
    EXPECT_EQ(navigator->depth(), 1);
}

// Covers the header of every page in the stack after a change of width made while two of them were
// covered, first from wide to narrow and then, for the home page, from narrow to wide.
TEST_F(Frame, EveryPageBelowKeepsItsWholeHeaderAfterTheWindowNarrows) {
    open(1280);
    navigator->push(new HomeScreen());
    navigator->push(new SectionTestPage(AppSection::clientes));
    navigator->push(new AppScaffold(QStringLiteral("Ficha del socio"), new QLabel(QStringLiteral("x"))));
    test::processEvents();

    // The window narrows under the member's page, which is painted before going back twice.
    resize(800, 600);
    // The names follow the stack from top to bottom. Each turn checks the page on top and then
    // goes back, except the last, where only the home page is left.
    for (const char *pagina : {"ficha", "socios", "inicio"}) {
        SCOPED_TRACE(pagina);
        auto *bar = navigator->top()->findChild<HomeTopBar *>();
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->isWide());
        EXPECT_EQ(partesQueNoSeVen(bar), QStringList());
        test::grabToPng(window.get(), QStringLiteral("cabecera_angosta_%1").arg(QLatin1String(pagina)));
        if (navigator->depth() > 1) {
            QTest::mouseClick(navigator->top()->findChild<QAbstractButton *>("volver"), Qt::LeftButton);
            test::processEvents();
        }
    }
    EXPECT_NE(dynamic_cast<HomeScreen *>(navigator->top()), nullptr);

    // And wide again, with the member's page opened narrow.
    navigator->push(new AppScaffold(QStringLiteral("Ficha del socio"), new QLabel(QStringLiteral("x"))));
    test::processEvents();
    // Now the home page is the covered one while the window widens.
    resize(1280, 800);
    navigator->pop();
    test::processEvents();
    auto *bar = navigator->top()->findChild<HomeTopBar *>();
    EXPECT_TRUE(bar->isWide());
    EXPECT_EQ(partesQueNoSeVen(bar), QStringList());
}

TEST_F(Frame, FollowsTheSignInState) {
    open(1280);
    navigator->push(new SectionTestPage(AppSection::caja));
    test::processEvents();
    AppScaffold *scaffold = topScaffold();
    auto *name = scaffold->topBar()->findChild<ElidedLabel *>("nombre");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Ana María Gómez");
    EXPECT_FALSE(tileLabels(scaffold).contains("Empleados"));

    // A refreshed user with the administrator role: the bar and the sidebar follow.
    auto controller = container().read(auth_controller::authControllerProvider.notifier());
    // Sets the signed-in state directly, without a request, as a refresh of the user would change
    // it. The page stays open and has to follow by itself.
    controller->setState(state::AsyncValue<std::optional<UserModel>>::data(
        test::user("Bruno", {"admin_comercio"}, {"Administrador"})));
    test::processEvents();
    // Looked up again, so the check does not lean on a label from before the update.
    name = scaffold->topBar()->findChild<ElidedLabel *>("nombre");
    EXPECT_EQ(name->text(), "Bruno");
    // The administrator sees 18 entries where the cashier saw twelve.
    EXPECT_EQ(tileLabels(scaffold).size(), 18);
}

TEST_F(Frame, SignOutFromTheTopBarEndsTheSession) {
    service.on("POST", "/logout", test::Answer::empty(204));
    open(1280);
    navigator->push(new SectionTestPage(AppSection::caja));
    test::processEvents();
    QTest::mouseClick(topScaffold()->topBar()->findChild<QAbstractButton *>("cerrarSesion"), Qt::LeftButton);
    // Signing out waits for the answer to a request, so the test polls the state. There are two
    // layers: the state must hold a value, and the user inside that value must be absent. hasValue
    // comes first because the second part dereferences the value.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto s = container().read(auth_controller::authControllerProvider);
        return s.hasValue() && !*s.valueOrNull();
    }));
    test::processEvents();
    EXPECT_EQ(navigator->depth(), 1); // the stand-in page gave way to the sign-in page
    EXPECT_NE(dynamic_cast<LoginScreen *>(navigator->top()), nullptr);
}

TEST_F(Frame, BodyCentredAtMost1400Wide) {
    open(2000);
    auto *body = new QLabel(QStringLiteral("cuerpo"));
    navigator->push(new AppScaffold(QStringLiteral("Ancho"), body, {.section = AppSection::articulos}));
    test::processEvents();
    EXPECT_EQ(body->width(), 1400);
    const int left = body->mapTo(window.get(), QPoint(0, 0)).x();
    // The body is centred in what the sidebar leaves: 2000 - 236 = 1764, minus 1400 leaves 364, so
    // the left edge is 236 + 182 = 418.
    EXPECT_EQ(left, 236 + (2000 - 236 - 1400) / 2);
    resize(1000);
    // Below the maximum the body fills the rest of the width, here 764.
    EXPECT_EQ(body->width(), 1000 - 236);
}

TEST_F(Frame, TitleRowActionsAndFloatingButton) {
    open(800);
    auto *action = new QLabel(QStringLiteral("acción"));
    auto *fab = new QLabel(QStringLiteral("+"));
    fab->setFixedSize(56, 56);
    auto *scaffold = new AppScaffold(QStringLiteral("Con acciones"), new QLabel, {.actions = {action}, .floatingActionButton = fab});
    navigator->push(scaffold);
    test::processEvents();
    auto *row = scaffold->findChild<QWidget *>("titleRow");
    // The scaffold moves the action into its title row, which becomes its parent.
    EXPECT_EQ(action->parentWidget(), row);
    EXPECT_EQ(row->height(), 56);
    EXPECT_EQ(row->mapTo(scaffold, QPoint(0, 0)).y(), scaffold->topBar()->height());
    // The window is 800 by 800, so a 56 pixel button with a 16 pixel margin starts at 728 both
    // ways.
    EXPECT_EQ(fab->geometry(), QRect(800 - 16 - 56, 800 - 16 - 56, 56, 56));
}

// Gives both pages the same keyboard inset, so only the flag can make the difference between them.
TEST_F(Frame, OnScreenKeyboardHidesTheTopBarOnlyWhenAskedOnNarrowWindows) {
    open(800);
    auto *pos = new AppScaffold(QStringLiteral("Nueva Venta"), new QLabel, {.hideTopBarWithKeyboard = true});
    auto *other = new AppScaffold(QStringLiteral("Otra"), new QLabel);
    navigator->push(other);
    navigator->push(pos);
    test::processEvents();
    pos->setKeyboardInset(300);
    other->setKeyboardInset(300);
    test::processEvents();
    EXPECT_FALSE(pos->topBar()->isVisible());
    EXPECT_EQ(pos->findChild<QWidget *>("titleRow")->mapTo(pos, QPoint(0, 0)).y(), 0) << "the title row moves up";
    // This page is covered, so isVisible would be false whatever happened to the bar. isHidden
    // tells whether the bar itself was hidden.
    EXPECT_FALSE(other->topBar()->isHidden()) << "without the flag the bar stays";
    pos->setKeyboardInset(0);
    test::processEvents();
    EXPECT_TRUE(pos->topBar()->isVisible());
    pos->setKeyboardInset(300);
    // The inset stays at 300 while the window widens, so the width alone must bring the bar back.
    resize(1280);
    EXPECT_TRUE(pos->topBar()->isVisible()) << "wide windows keep the bar";
}

TEST_F(Frame, Screenshots) {
    open(1280, 800);
    navigator->push(new SectionTestPage(AppSection::caja));
    test::processEvents();
    EXPECT_FALSE(test::grabToPng(window.get(), "section_page_1280x800").isEmpty());
    // A soft shadow falls on the title row under the top bar.
    const QImage shot = window->grab().toImage();
    const int below = topScaffold()->topBar()->height();
    // Compares two points in the same column of the title row, 1 and 10 pixels under the bar; the
    // shadow makes the nearer one darker. The title row is 56 pixels high, so both points lie on
    // it.
    EXPECT_LT(shot.pixelColor(600, below + 1).lightness(), shot.pixelColor(600, below + 10).lightness());
    resize(800, 900);
    EXPECT_FALSE(test::grabToPng(window.get(), "section_page_800x900").isEmpty());
    resize(1280, 800);
    navigator->replace(new HomeScreen());
    test::processEvents();
    EXPECT_FALSE(test::grabToPng(window.get(), "home_in_frame_1280x800").isEmpty());
}
