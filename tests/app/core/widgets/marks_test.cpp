/*
 * Draws the logo and brand widgets on a dark page and judges them by their pixels. render() turns
 * a widget into an image, inked() finds the box around everything drawn, and count() tells how
 * many pixels in an area match a colour. The tests compare those boxes and counts with the size
 * hints, at generous and at narrow widths. The last part checks which reduced copy of a picture is
 * chosen, and that no image plugin gets loaded on the way.
 */
#include "core/widgets/company_title.h"
#include "core/widgets/gimnasio_brand.h"
#include "core/widgets/imagen_escalada.h"

#include "app_fixture.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"

#include <QFile>

namespace {

using Marks = test::AppFixture;

// Bounding box of the pixels of `image` that differ from the page colour.
QRect inked(const QImage &image, const QColor &page) {
    // Starts as a null rectangle, which a union ignores, so the first differing pixel sets the
    // box. A blank image leaves it null, with width 0.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != page) box |= QRect(x, y, 1, 1);
    return box;
}

// QRect's right() and bottom() are inclusive, hence the <= in both loops. area is not clipped, so
// it must lie inside image. An area of width 0 counts nothing.
int count(const QImage &image, const QRect &area, const std::function<bool(QColor)> &match) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixelColor(x, y))) ++n;
    return n;
}

bool isWhite(QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }
// Each channel may be off by at most 11, so red runs from 190 to 212. isWhite needs red above 240,
// so no pixel can count as both.
bool isLavender(QColor c) { return qAbs(c.red() - 0xC9) < 12 && qAbs(c.green() - 0xCF) < 12 && qAbs(c.blue() - 0xEE) < 12; }

QImage render(QWidget &w, int width, int height) {
    QWidget page;
    // The theme paints the background that callers pass to inked() as palette::darkBackground.
    // With another theme the whole page would count as ink.
    AppTheme::dark().apply(&page);
    w.setParent(&page);
    w.setGeometry(0, 0, width, height);
    page.resize(width, height);
    page.show();
    test::processEvents();
    const QImage image = page.grab().toImage();
    // Takes w back before page is destroyed. A parent deletes its children, and the callers'
    // widgets live on the stack, so leaving w attached would delete it twice. It also lets a test
    // render the same widget again.
    w.setParent(nullptr);
    return image;
}

TEST_F(Marks, AssetsAreCompiledIn) {
    // Read as the marks read them: a QPixmap would load every image plugin into this process.
    EXPECT_EQ(imagen_escalada::leer(QStringLiteral(":/assets/images/logo.png")).size(), QSize(512, 512));
    EXPECT_EQ(imagen_escalada::leer(QStringLiteral(":/assets/images/icono_app.png")).size(), QSize(512, 512));
}

TEST_F(Marks, CompanyTitleWithoutTheNameIsTheLogoAlone) {
    CompanyTitle title(48, 20, false);
    EXPECT_EQ(title.sizeHint(), QSize(48, 48));
    const QImage image = render(title, 300, 48);
    const QRect logo = inked(image, palette::darkBackground);
    // The box covers all the ink in a row 300 wide, so a width of at most 48 already leaves no
    // room for a name beside the logo.
    EXPECT_LE(logo.width(), 48);
    EXPECT_GT(logo.width(), 40);
    EXPECT_EQ(count(image, QRect(logo.right() + 1, 0, 300 - logo.right() - 1, 48), isLavender), 0);
    EXPECT_TRUE(title.accessibleName().isEmpty()) << "no text at all";
}

TEST_F(Marks, CompanyTitleRowShowsBothWordsAndShrinksButNeverGrows) {
    CompanyTitle title(40, 20, true);
    const QSize natural = title.sizeHint();
    // For a height of 40 this asks for more than 168 pixels, enough for the logo and both words.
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
    // A lower height at half the width shows that the row is scaled as a whole and not just cut
    // off at the right.
    EXPECT_LT(narrowInk.height(), wideInk.height());
    EXPECT_GT(narrowInk.width(), narrowWidth * 0.9);
}

TEST_F(Marks, GimnasioBrandIsTheIconOverTheNameShrunkToFit) {
    GimnasioBrand brand(50);
    EXPECT_EQ(brand.accessibleName(), QStringLiteral("Velmora"));
    const QSize hint = brand.sizeHint();
    // With 50 the icon is 80 high and the gap 12.5. At least 20 more for the name makes 112.5.
    EXPECT_GE(hint.height(), 50 * 1.6 + 50 * 0.25 + 20);

    const QImage image = render(brand, 200, hint.height());
    const QRect icon = inked(image.copy(QRect(0, 0, 200, 80)), palette::darkBackground);
    // Only the top 80 rows are copied, so the name cannot widen the box. The expected width is 80
    // * 480 / 512 = 75, give or take 2.
    EXPECT_NEAR(icon.width(), 80 * 480 / 512, 2) << "icon 1.6 x wide (the tile leaves a small margin)";
    EXPECT_NEAR(icon.center().x(), 100, 1);
    // Starts at row 92, the 80 of the icon plus the 12.5 gap cut to 12, and runs to the bottom.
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

// Linux lists every file mapped into the process here, so a loaded plugin shows by its folder
// name. Where the list cannot be opened the answer is false, the same as for no plugin.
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
    // Proves that the pictures were really drawn, since drawing nothing would load no plugin
    // either.
    EXPECT_GT(inked(a, palette::darkBackground).width(), 80);
    EXPECT_GT(inked(b, palette::darkBackground).width(), 15);
    // Looks at the whole process, so a plugin loaded by an earlier test in the same run fails this
    // one too.
    EXPECT_FALSE(imagePluginLoaded());
}

} // namespace marks_plugins

namespace {

// The mean difference of the channels of two pictures of one size (0 to 255).
double diferenciaMedia(const QImage &a, const QImage &b) {
    // Both pictures must have the same size, since b is read at a's coordinates, and must not be
    // empty, as the sum is divided by the area. A difference of 8 in one channel of every pixel
    // gives a mean of 2.
    double suma = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            suma += qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) +
                    qAbs(p.alpha() - q.alpha());
        }
    return suma / (4.0 * a.width() * a.height());
}

} // namespace

// A picture is decoded from the smallest reduced copy at least as large as it is drawn, and
// looks as the one reduced from the original.
TEST_F(Marks, APictureIsReducedFromTheSmallestCopyAtLeastAsLargeAndLooksTheSame) {
    const QString logo = QStringLiteral(":/assets/images/logo.png");
    const QString icono = QStringLiteral(":/assets/images/icono_app.png");
    // The sides sit around the points where the choice changes: 32 still takes logo_32, while 33
    // needs logo_64. Where fuente is the picture itself, both readings are the same and the mean
    // difference is 0.
    const struct {
        QString recurso;
        int lado;
        QString fuente;
    } casos[] = {
        {logo, 20, QStringLiteral(":/assets/images/logo_32.png")},
        {logo, 32, QStringLiteral(":/assets/images/logo_32.png")},
        {logo, 33, QStringLiteral(":/assets/images/logo_64.png")},
        {logo, 128, QStringLiteral(":/assets/images/logo_128.png")},
        {logo, 200, logo}, // no copy that large: the original
        {icono, 20, QStringLiteral(":/assets/images/icono_app_128.png")},
        {icono, 179, QStringLiteral(":/assets/images/icono_app_256.png")},
        {icono, 358, icono},
        {QStringLiteral(":/assets/images/flecha_abajo.png"), 12, QStringLiteral(":/assets/images/flecha_abajo.png")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.recurso.toStdString() + " at " + std::to_string(c.lado));
        const QString fuente = imagen_escalada::fuentePara(c.recurso, QSize(c.lado, c.lado));
        EXPECT_EQ(fuente, c.fuente);
        const QSize tam(c.lado, c.lado);
        const QImage desdeLaCopia = imagen_escalada::leer(fuente).scaled(tam, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage desdeElOriginal = imagen_escalada::leer(c.recurso).scaled(tam, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Stops the case before the pixels are compared, because diferenciaMedia needs equal
        // sizes. A copy that failed to load would be caught here as well.
        ASSERT_EQ(desdeLaCopia.size(), tam);
        EXPECT_LE(diferenciaMedia(desdeLaCopia.convertToFormat(QImage::Format_ARGB32),
                                  desdeElOriginal.convertToFormat(QImage::Format_ARGB32)),
                  6.0); // a wrong picture differs by tens
    }
}
