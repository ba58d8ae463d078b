/*
 * Exercises the page stack of Navigator and the way OverlayHost shuts off the content under an
 * overlay. The Navigator tests stack bare widgets and check depth, top, visibility and signals as
 * pages are pushed, replaced, removed and popped. A covered page stays alive but hidden, and a
 * page taken out is deleted, which the tests watch through QPointer after running the event loop.
 * The last test sends the same kind of input with the overlay in place and after it is gone.
 */
#include "core/navigation/navigator.h"
#include "core/navigation/overlay_host.h"

#include "run_sync.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <vector>

namespace {
QWidget *page(const char *name) {
    auto *w = new QWidget;
    w->setObjectName(name);
    return w;
}
} // namespace

TEST(Navigator, PushReplaceReplaceAllAndPop) {
    Navigator nav;
    nav.resize(400, 300);
    nav.show();
    // A QPointer turns null when its widget is deleted, so isNull() below proves that the
    // navigator released the page.
    QPointer<QWidget> a = page("a"), b = page("b"), c = page("c"), d = page("d");
    // A widget inside a page stands for that page in the calls below, so callers need not know the
    // page itself.
    auto *inner = new QPushButton(a);

    nav.push(a);
    EXPECT_FALSE(nav.pop()); // the only page stays
    nav.push(b);
    EXPECT_EQ(nav.depth(), 2);
    EXPECT_TRUE(nav.isTopmost(b));
    EXPECT_FALSE(nav.isTopmost(inner)); // covered, yet alive
    EXPECT_TRUE(nav.contains(inner));
    EXPECT_FALSE(a->isVisible());

    nav.replace(c); // b goes
    test::processEvents();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(nav.depth(), 2);
    EXPECT_EQ(Navigator::of(inner), &nav);

    // Attached after the replace, so it counts just the pop that follows.
    QSignalSpy popped(&nav, &Navigator::popped);
    EXPECT_TRUE(nav.pop(42));
    EXPECT_EQ(popped.count(), 1);
    // The second argument of popped carries the result handed to pop.
    EXPECT_EQ(popped.at(0).at(1).toInt(), 42);
    EXPECT_TRUE(nav.isTopmost(inner));
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->size(), nav.size());

    // The first c was popped above; the pointer now follows the new page, so that its deletion by
    // replaceAll can be seen.
    nav.push(c = page("c2"));
    nav.replaceAll(d);
    test::processEvents();
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(nav.top(), d);
}

TEST(Navigator, RemoveReleasesAPageWhereverItLiesAndKeepsTheTop) {
    Navigator nav;
    nav.resize(400, 300);
    nav.show();
    QPointer<QWidget> a = page("a"), b = page("b"), c = page("c");
    auto *inner = new QPushButton(b);
    nav.push(a);
    EXPECT_FALSE(nav.remove(a)) << "the only page stays";
    nav.push(b);
    nav.push(c);
    QSignalSpy popped(&nav, &Navigator::popped);
    // Attached after the pushes, so a count of 0 means that removing a covered page does not
    // announce a new top.
    QSignalSpy topChanged(&nav, &Navigator::topChanged);

    // Names b through the button inside it: the stack goes from a, b, c to a, c.
    EXPECT_TRUE(nav.remove(inner, QStringLiteral("r")));
    test::processEvents();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(nav.top(), c);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(nav.depth(), 2);
    ASSERT_EQ(popped.count(), 1);
    EXPECT_EQ(popped.at(0).at(1).toString(), "r");
    EXPECT_EQ(topChanged.count(), 0);

    EXPECT_TRUE(nav.remove(c)); // the top page: as pop
    EXPECT_EQ(nav.top(), a);
    EXPECT_TRUE(a->isVisible());
    auto *suelto = new QWidget;
    EXPECT_FALSE(nav.remove(suelto)) << "not in this stack";
    // A refused call leaves the widget with the caller, who has to delete it.
    delete suelto;
}

TEST(Navigator, ReplacingAPageBelowPutsTheNewOneInItsPlaceAndKeepsTheTop) {
    Navigator nav;
    nav.resize(400, 300);
    nav.show();
    std::vector<QPointer<QWidget>> pila;
    for (const char *nombre : {"a", "b", "c"}) {
        pila.emplace_back(page(nombre));
        nav.push(pila.back());
    }
    QPointer<QWidget> b = pila[1], c = pila[2];
    auto *inner = new QPushButton(b);
    QSignalSpy topChanged(&nav, &Navigator::topChanged);

    QPointer<QWidget> nuevo = page("nuevo");
    // The stack goes from a, b, c to a, nuevo, c, with the position found through a widget inside
    // b.
    EXPECT_TRUE(nav.replace(inner, nuevo));
    test::processEvents();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(nav.top(), c);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(nuevo->isVisible()) << "it waits below";
    EXPECT_EQ(nav.depth(), 3);
    EXPECT_EQ(topChanged.count(), 0);
    // Showing a parent also shows those children that were not hidden explicitly. This catches a
    // new page that looked hidden just because it had not been shown yet.
    nav.hide();
    nav.show();
    EXPECT_FALSE(nuevo->isVisible()) << "showing the window again does not bring it up";

    nav.pop();
    EXPECT_EQ(nav.top(), nuevo);
    EXPECT_TRUE(nuevo->isVisible());
    // The page was never on top before, so it must get the navigator's size by the time it is
    // uncovered.
    EXPECT_EQ(nuevo->size(), nav.size());

    QPointer<QWidget> otro = page("otro");
    EXPECT_TRUE(nav.replace(nuevo, otro)); // the top page: as replace
    test::processEvents();
    EXPECT_TRUE(nuevo.isNull());
    EXPECT_EQ(nav.top(), otro);
    EXPECT_EQ(nav.depth(), 2);
    auto *suelto = new QWidget;
    auto *sobra = new QWidget;
    EXPECT_FALSE(nav.replace(suelto, sobra)) << "not in this stack";
    delete suelto;
    delete sobra;
}

TEST(Navigator, AfterFirstFrameRunsOnceAfterTheWidgetIsShown) {
    Navigator nav;
    int calls = 0;
    auto *p = page("p");
    navigation::afterFirstFrame(p, [&] { ++calls; });
    nav.push(p);
    EXPECT_EQ(calls, 0); // not shown yet: the navigator itself is hidden
    nav.show();
    EXPECT_EQ(calls, 0); // after the frame, not during the show
    test::processEvents();
    EXPECT_EQ(calls, 1);
    // A second show must not run the callback again.
    p->hide();
    p->show();
    test::processEvents();
    EXPECT_EQ(calls, 1);

    auto *gone = page("gone");
    nav.push(gone);
    navigation::afterFirstFrame(gone, [&] { ++calls; });
    // Deleted before its first frame: the pending callback must go with the widget, or it would
    // run for a page that no longer exists.
    delete gone;
    test::processEvents();
    EXPECT_EQ(calls, 1);
}

TEST(OverlayHost, OverlayBlocksPointerKeysAndShortcutsOfTheContent) {
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *button = new QPushButton("Cobrar");
    auto *field = new QLineEdit;
    layout->addWidget(button);
    layout->addWidget(field);
    int clicks = 0, shortcuts = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), content);
    QObject::connect(f12, &QShortcut::activated, [&] { ++shortcuts; });

    OverlayHost host(content);
    host.resize(400, 300);
    host.show();
    // Focus and shortcuts depend on the active window; without this the zero counts below could
    // come out for the wrong reason.
    QApplication::setActiveWindow(&host);
    field->setFocus();

    host.setOverlay(new QWidget);
    // QTest delivers the event straight to the button, whatever lies over it, so an overlay that
    // merely covers the content would not pass.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClicks(field, "abc");
    QTest::keyClick(&host, Qt::Key_F12);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(shortcuts, 0);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(host.overlay()->geometry(), host.rect());

    host.setOverlay(nullptr);
    // The same click now arrives, which shows that the overlay was what stopped it before.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}
