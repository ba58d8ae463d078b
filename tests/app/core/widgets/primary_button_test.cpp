/*
 * Clicks a button that runs a given action, and looks at its pixels while idle and while busy. A
 * counter in the action shows whether a click got through. Being busy and having no action both
 * disable the button, and either can be undone or set at any time on the same object. The last
 * test lets the action throw.
 */
#include "core/widgets/primary_button.h"

#include "app_fixture.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"

#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

using PrimaryButtonTest = test::AppFixture;

// Count of pixels of `image` inside `area` that are (nearly) white.
int whitePixels(const QImage &image, const QRect &area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limit of 230 also takes in nearly white pixels at the edges of letters.
            if (c.red() > 230 && c.green() > 230 && c.blue() > 230) ++n;
        }
    return n;
}

TEST_F(PrimaryButtonTest, ClickRunsTheActionOnlyWhenIdleWithAnAction) {
    int runs = 0;
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *button = new PrimaryButton(QStringLiteral("Ingresar"), [&] { ++runs; });
    layout->addWidget(button);
    page.resize(400, 100);
    page.show();
    test::processEvents();

    EXPECT_EQ(button->height(), 48);
    // The button fills the width that the layout leaves between its margins.
    EXPECT_EQ(button->width(), page.width() - layout->contentsMargins().left() - layout->contentsMargins().right());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(button->isEnabled());

    button->setBusy(true);
    // The spinner is looked up while busy, and the same object is checked again once the button is
    // idle.
    auto *spinner = button->findChild<BusySpinner *>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    // click() skips the mouse handling, so this shows that the disabled state itself stops the
    // action.
    button->click();
    EXPECT_EQ(runs, 1) << "a busy button does nothing";

    button->setBusy(false);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_FALSE(spinner->isAnimating());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);

    button->setAction({});
    EXPECT_FALSE(button->isEnabled()) << "no action: disabled";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
}

TEST_F(PrimaryButtonTest, BusyShowsTheSpinnerInPlaceOfTheLabel) {
    PrimaryButton button(QStringLiteral("GUARDAR CAMBIOS"), [] {});
    button.resize(320, 48);
    button.show();
    test::processEvents();
    button.setAttribute(Qt::WA_UnderMouse, false); // wherever earlier tests left the pointer
    const QImage idle = button.grab().toImage();
    // A square of 20 in the middle: x is (320 - 20) / 2 = 150 and y is 14, half of 48 - 20.
    // besideCentre ends at 119, so the spinner cannot reach it.
    const QRect centre((button.width() - 20) / 2, 14, 20, 20);
    const QRect besideCentre(40, 0, 80, 48);
    EXPECT_GT(whitePixels(idle, besideCentre), 20) << "label drawn in white";
    // Four pixels in from the left at mid height, clear of the label, so only the background is
    // read.
    EXPECT_EQ(idle.pixelColor(4, 24), palette::primary);

    button.setBusy(true);
    test::processEvents();
    // Cleared again because the events just processed may have set it, and a hover colour would
    // spoil the comparison.
    button.setAttribute(Qt::WA_UnderMouse, false);
    const QImage busy = button.grab().toImage();
    EXPECT_EQ(whitePixels(busy, besideCentre), 0) << "no label while busy";
    EXPECT_GT(whitePixels(busy, centre), 5) << "white spinner in the middle";
    // Disabled: primary at 60 % over what is behind.
    const QColor bg = busy.pixelColor(4, 24);
    EXPECT_NE(bg, palette::primary);
    // 0xA8 is 168, so primary gives 100.8. Over a window colour with blue 255 the sum would be
    // 202.8.
    EXPECT_NEAR(bg.blue(), 0xA8 * 0.6 + button.palette().color(QPalette::Window).blue() * 0.4, 3);
}

TEST_F(PrimaryButtonTest, AFailingActionDoesNotEscapeTheClick) {
    int runs = 0;
    // Qt does not support exceptions passing through its event handling, so the button has to
    // catch them. The counter proves that the action ran and threw.
    PrimaryButton button(QStringLiteral("Cobrar"), [&] {
        ++runs;
        throw std::runtime_error("boom");
    });
    button.resize(200, 48);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(button.isEnabled());
}

} // namespace
