#include "core/widgets/company_title.h"
#include "core/widgets/gimnasio_brand.h"

#include "app_fixture.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"

#include <QFile>
#include <QPixmap>

namespace {

using Marks = test::AppFixture;

// Bounding box of the pixels of `image` that differ from the page colour.
QRect inked(const QImage &image, const QColor &page) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != page) box |= QRect(x, y, 1, 1);
    return box;
}

int count(const QImage &image, const QRect &area, const std::function<bool(QColor)> &match) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixelColor(x, y))) ++n;
    return n;
}

bool isWhite(QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }
bool isLavender(QColor c) { return qAbs(c.red() - 0xC9) < 12 && qAbs(c.green() - 0xCF) < 12 && qAbs(c.blue() - 0xEE) < 12; }

QImage render(QWidget &w, int width, int height) {
    QWidget page;
    AppTheme::dark().apply(&page);
    w.setParent(&page);
    w.setGeometry(0, 0, width, height);
    page.resize(width, height);
    page.show();
    test::processEvents();
    const QImage image = page.grab().toImage();
    w.setParent(nullptr);
    return image;
}

TEST_F(Marks, AssetsAreCompiledIn) {
    EXPECT_EQ(QPixmap(QStringLiteral(":/assets/images/logo.png")).size(), QSize(512, 512));
    EXPECT_EQ(QPixmap(QStringLiteral(":/assets/images/icono_app.png")).size(), QSize(512, 512));
}

TEST_F(Marks, CompanyTitleWithoutTheNameIsTheLogoAlone) {
    CompanyTitle title(48, 20, false);
    EXPECT_EQ(title.sizeHint(), QSize(48, 48));
    const QImage image = render(title, 300, 48);
    const QRect logo = inked(image, palette::darkBackground);
    EXPECT_LE(logo.width(), 48);
    EXPECT_GT(logo.width(), 40);
    EXPECT_EQ(count(image, QRect(logo.right() + 1, 0, 300 - logo.right() - 1, 48), isLavender), 0);
    EXPECT_TRUE(title.accessibleName().isEmpty()) << "no text at all";
}

TEST_F(Marks, CompanyTitleRowShowsBothWordsAndShrinksButNeverGrows) {
    CompanyTitle title(40, 20, true);
    const QSize natural = title.sizeHint();
    EXPECT_GT(natural.width(), 40 * 1.7 + 100);

    const QImage wide = render(title, natural.width() * 2, natural.height());
    const QRect wideInk = inked(wide, palette::darkBackground);
    EXPECT_LE(wideInk.width(), natural.width()) << "never grows";
    EXPECT_GE(wideInk.width(), natural.width() - 4);
    // Logo, then white maker name, then lavender "solutions" further right.
    const int logoEnd = wideInk.left() + 40;
    const int whiteCount = count(wide, QRect(logoEnd, 0, natural.width() / 2, natural.height()), isWhite);
    const int lavenderRight =
        count(wide, QRect(wideInk.right() - 60, 0, 60, natural.height()), isLavender);
    EXPECT_GT(whiteCount, 30);
    EXPECT_GT(lavenderRight, 20);

    const int narrowWidth = natural.width() / 2;
    const QImage narrow = render(title, narrowWidth, natural.height());
    const QRect narrowInk = inked(narrow, palette::darkBackground);
    EXPECT_LE(narrowInk.right(), narrowWidth - 1) << "shrinks to the width";
    EXPECT_LT(narrowInk.height(), wideInk.height());
    EXPECT_GT(narrowInk.width(), narrowWidth * 0.9);
}

TEST_F(Marks, GimnasioBrandIsTheIconOverTheNameShrunkToFit) {
    GimnasioBrand brand(50);
    EXPECT_EQ(brand.accessibleName(), QStringLiteral("Velmora"));
    const QSize hint = brand.sizeHint();
    EXPECT_GE(hint.height(), 50 * 1.6 + 50 * 0.25 + 20);

    const QImage image = render(brand, 200, hint.height());
    const QRect icon = inked(image.copy(QRect(0, 0, 200, 80)), palette::darkBackground);
    EXPECT_NEAR(icon.width(), 80 * 480 / 512, 2) << "icon 1.6 x wide (the tile leaves a small margin)";
    EXPECT_NEAR(icon.center().x(), 100, 1);
    const QRect nameArea(0, 80 + 12, 200, hint.height() - 92);
    const QRect name = inked(image.copy(nameArea), palette::darkBackground);
    EXPECT_GT(count(image, nameArea, isWhite), 30);
    EXPECT_NEAR(name.center().x(), 100, 2);

    const QImage narrow = render(brand, 60, hint.height());
    const QRect narrowName = inked(narrow.copy(QRect(0, 92, 60, hint.height() - 92)), palette::darkBackground);
    EXPECT_LE(narrowName.right(), 59);
    EXPECT_LT(narrowName.width(), name.width());
}

} // namespace

namespace marks_plugins {

bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("imageformats/");
}

// The marks decode their pictures without asking the image-format plugins.
TEST_F(Marks, TheMarksDrawTheirPicturesWithoutLoadingImagePlugins) {
    GimnasioBrand brand(112);
    CompanyTitle title(20, 11, true);
    const QImage a = render(brand, 400, 200);
    const QImage b = render(title, 300, 40);
    EXPECT_GT(inked(a, palette::darkBackground).width(), 80);
    EXPECT_GT(inked(b, palette::darkBackground).width(), 15);
    EXPECT_FALSE(imagePluginLoaded());
}

} // namespace marks_plugins
