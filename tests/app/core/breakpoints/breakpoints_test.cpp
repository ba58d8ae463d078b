/*
 * Checks that the desktop layout begins at a window width of exactly 900, whether a number or a
 * widget is given.
 */
#include "core/breakpoints/breakpoints.h"

#include "app_fixture.h"

#include <QWidget>

namespace {

using Breakpoints = test::AppFixture;

TEST_F(Breakpoints, DesktopFromNineHundredOfTheWindowWidth) {
    EXPECT_FALSE(breakpoints::esEscritorio(899.9));
    EXPECT_TRUE(breakpoints::esEscritorio(900.0));
    EXPECT_TRUE(breakpoints::esEscritorio(1400.0));

    QWidget window;
    auto *inner = new QWidget(&window);
    inner->resize(100, 100); // the window counts, not the widget
    window.resize(899, 600);
    EXPECT_FALSE(breakpoints::esEscritorio(inner));
    window.resize(900, 600);
    EXPECT_TRUE(breakpoints::esEscritorio(inner));
    // With no widget there is no window to measure, and the answer is not desktop.
    EXPECT_FALSE(breakpoints::esEscritorio(static_cast<const QWidget *>(nullptr)));
}

} // namespace
