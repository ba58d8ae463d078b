/*
 * Checks the top bar of the home page as a widget of its own, built from a user and a sign-out
 * action, without the home page around it. The tests size and show a bar, process events so that
 * the layout settles, and then look up its children by type or object name. The width decides
 * between two layouts, and a change swaps the children, so they must be looked up after resizing.
 * Time comes from a fixed fake clock, which keeps the clock text predictable.
 */
#include "screens/home/home_top_bar.h"

#include "core/widgets/elided_label.h"
#include "screens/home/live_clock.h"
#include "screens/home/top_bar_layouts.h"
#include "screens/home/user_avatar.h"
#include "app_fixture.h"
#include "fake_timers.h"
#include "signed_in.h"

#include <QAbstractButton>
#include <QTest>

namespace {

// The fake timers are declared before the scope that installs them. Members are destroyed in
// reverse order, so the scope ends while the timers it refers to still exist.
class TopBar : public test::AppFixture {
protected:
    test::FakeTimers timers{QDateTime(QDate(2025, 3, 7), QTime(12, 5, 3), Qt::UTC)};
    test::FakeTimersScope scope{timers};

    // Two roles, so that the role line has something to join: it must read "Administrador,
    // Cajero".
    static UserModel gerente() {
        UserModel u = test::user("Ana María Gómez", {"admin_comercio", "cajero"}, {"Administrador", "Cajero"});
        u.nombreComercio = QStringLiteral("Gimnasio Central");
        return u;
    }

    // `text()` gives the full text even when the label draws it cut, so comparisons do not depend
    // on the width. The order is that of the child search, which the tests expect to be business,
    // name, roles.
    static QStringList texts(QWidget &bar) {
        QStringList out;
        for (auto *l : bar.findChildren<ElidedLabel *>()) out << l->text();
        return out;
    }
};

} // namespace

// Steps from 900 to 901 and back on one bar, so both directions of the switch are covered. Finding
// one layout and not the other proves that the old one was removed and not just hidden.
TEST_F(TopBar, OneRowOnlyWhenTheWindowIsWiderThan900) {
    HomeTopBar bar(gerente(), [] {});
    bar.resize(900, 120);
    bar.show();
    test::processEvents();
    EXPECT_FALSE(bar.isWide());
    EXPECT_NE(bar.findChild<top_bar::MobileLayout *>(), nullptr);
    EXPECT_EQ(bar.findChild<top_bar::DesktopLayout *>(), nullptr);

    bar.resize(901, 120);
    test::processEvents();
    EXPECT_TRUE(bar.isWide());
    EXPECT_NE(bar.findChild<top_bar::DesktopLayout *>(), nullptr);
    EXPECT_EQ(bar.findChild<top_bar::MobileLayout *>(), nullptr);
    EXPECT_TRUE(bar.findChild<top_bar::CompanyBrand *>()->showsName()) << "wide: the maker's name at 92";

    bar.resize(900, 120);
    test::processEvents();
    EXPECT_FALSE(bar.isWide());
    EXPECT_FALSE(bar.findChild<top_bar::CompanyBrand *>()->showsName()) << "narrow: the logo alone at 18";
}

TEST_F(TopBar, ShowsTheUserBusinessClockAndReservedPlaces) {
    for (int width : {1280, 800}) {
        HomeTopBar bar(gerente(), [] {});
        bar.resize(width, 140);
        bar.show();
        test::processEvents();
        EXPECT_EQ(texts(bar), (QStringList{"Gimnasio Central", "Ana María Gómez", "Administrador, Cajero"})) << width;
        auto avatars = bar.findChildren<UserAvatar *>();
        // The business comes first and the user second. The business avatar measures 32 in both
        // layouts, while the user's goes from 40 in the wide one to 36 in the narrow one.
        ASSERT_EQ(avatars.size(), 2);
        EXPECT_EQ(avatars[0]->accessibleName(), "Gimnasio Central");
        EXPECT_EQ(avatars[0]->width(), 32);
        EXPECT_EQ(avatars[1]->width(), width > 900 ? 40 : 36);
        auto *clock = bar.findChild<LiveClock *>();
        ASSERT_NE(clock, nullptr);
        // The fake instant is 12:05:03 UTC, and the clock shows it three hours earlier.
        EXPECT_EQ(clock->timeText(), QStringLiteral("09:05:03"));
        EXPECT_NE(bar.findChild<QWidget *>("syncStatusIndicator"), nullptr);
        EXPECT_NE(bar.findChild<QWidget *>("notificacionesBoton"), nullptr);
        EXPECT_FALSE(test::grabToPng(&bar, QStringLiteral("home_top_bar_%1").arg(width)).isEmpty());
    }
}

TEST_F(TopBar, NoRoleLineWithoutRolesAndNoBusinessWithoutItsName) {
    for (int width : {1280, 800}) {
        // A missing business name and an empty one must give the same result: no label and no
        // empty space kept under that name.
        for (const std::optional<QString> &business : {std::optional<QString>(), std::optional<QString>(QString())}) {
            UserModel u = test::user("Bruno");
            u.nombreComercio = business;
            HomeTopBar bar(u, [] {});
            bar.resize(width, 140);
            bar.show();
            test::processEvents();
            EXPECT_EQ(texts(bar), QStringList{"Bruno"}) << width;
            EXPECT_EQ(bar.findChild<QWidget *>("roles"), nullptr);
            EXPECT_EQ(bar.findChild<QWidget *>("nombreComercio"), nullptr);
        }
    }
    // Without a user the bar still builds, with one empty name label and an avatar without a name.
    HomeTopBar nobody(std::nullopt, [] {});
    nobody.resize(1280, 100);
    nobody.show();
    test::processEvents();
    EXPECT_EQ(texts(nobody), QStringList{""});
    EXPECT_EQ(nobody.findChild<UserAvatar *>()->accessibleName(), "");
}

TEST_F(TopBar, SignOutRunsTheActionAtOnce) {
    int calls = 0;
    HomeTopBar bar(gerente(), [&] { ++calls; });
    bar.resize(1280, 100);
    bar.show();
    test::processEvents();
    auto *button = bar.findChild<QAbstractButton *>("cerrarSesion");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Cerrar sesión"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The action has run by the time the click returns, and just once. Any question before leaving
    // is therefore up to the action given to the bar.
    EXPECT_EQ(calls, 1);
}

TEST_F(TopBar, LongNamesAreCutOnNarrowWindows) {
    UserModel u = gerente();
    u.name = QStringLiteral("Maximiliano Sebastián Rodríguez de la Fuente Etcheverry");
    u.nombreComercio = QStringLiteral("Centro de Entrenamiento Funcional y Musculación del Oeste");
    HomeTopBar bar(u, [] {});
    bar.resize(420, 140);
    bar.show();
    test::processEvents();
    auto *name = bar.findChild<ElidedLabel *>("nombre");
    ASSERT_EQ(name->visibleLines().size(), 1);
    // U+2026 is the ellipsis, which shows that the name was cut to one line and not wrapped or
    // clipped.
    EXPECT_TRUE(name->visibleLines().first().endsWith(QChar(0x2026)));
    EXPECT_LE(bar.findChild<LiveClock *>()->geometry().right(), bar.width());
    EXPECT_FALSE(test::grabToPng(&bar, "home_top_bar_420").isEmpty());
}

TEST_F(TopBar, ALongBusinessNameIsCutShortOfTheMakersMarkAndTheClock) {
    UserModel u = gerente();
    u.nombreComercio = QStringLiteral("Centro de Entrenamiento Funcional, Musculación, Natación y Artes Marciales del Oeste "
                                        "Bonaerense — Sede Central");
    // Both widths are over 900, so the business name shares a single row with the brand and the
    // clock and has to give way to them.
    for (int width : {1024, 1366}) {
        SCOPED_TRACE(width);
        HomeTopBar bar(u, [] {});
        bar.resize(width, 80);
        bar.show();
        test::processEvents();
        ASSERT_TRUE(bar.isWide());
        auto *business = bar.findChild<top_bar::NombreComercio *>();
        ASSERT_NE(business, nullptr);
        // The widgets may have different parents, so their own positions cannot be compared. This
        // puts them in the coordinates of the bar.
        const auto box = [&](QWidget *w) { return QRect(w->mapTo(&bar, QPoint(0, 0)), w->size()); };
        const QRect brand = box(bar.findChild<top_bar::CompanyBrand *>());
        const QRect clock = box(bar.findChild<LiveClock *>());
        EXPECT_GE(box(business).left() - brand.right(), 24);
        EXPECT_GE(clock.left() - box(business).right(), 24);
        ElidedLabel *name = nullptr;
        // The label is found by its full text, which is kept although the visible line is shorter.
        for (auto *l : business->findChildren<ElidedLabel *>())
            if (l->text() == u.nombreComercio) name = l;
        ASSERT_NE(name, nullptr);
        ASSERT_EQ(name->visibleLines().size(), 1);
        EXPECT_TRUE(name->visibleLines().first().endsWith(QChar(0x2026))) << name->visibleLines().first().toStdString();
        // Measures the cut line with the label's own font, since an ellipsis alone would not prove
        // that the text fits.
        EXPECT_LE(QFontMetrics(name->font()).horizontalAdvance(name->visibleLines().first()), name->width());
        EXPECT_FALSE(test::grabToPng(&bar, QStringLiteral("home_top_bar_long_business_%1").arg(width)).isEmpty());
    }
}
