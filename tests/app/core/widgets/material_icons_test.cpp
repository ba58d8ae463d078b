/*
 * Looks icons up by name, draws one in a given colour and counts its pixels, then saves a row of
 * buttons as a picture to look at.
 */
#include "core/widgets/material_icons.h"

#include "core/theme/fonts.h"

#include "app_fixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QToolButton>

using IconLook = test::AppFixture;

TEST_F(IconLook, IconsResolveByMaterialNameAndDrawInTheirColour) {
    EXPECT_EQ(material_icons::glyph("home"), QString(QChar(0xe88a)));
    EXPECT_EQ(material_icons::glyph("point_of_sale"), QString(QChar(0xf17e)));
    // An unknown name gives an empty string and not a substitute glyph.
    EXPECT_TRUE(material_icons::glyph("no_such_icon").isEmpty());
    // QFontInfo reports the font really in use, so a silent fallback to another family would show
    // here.
    EXPECT_EQ(QFontInfo(material_icons::font(24)).family(), fonts::kIconFamily);
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("PT Sans"));

    const QImage image = material_icons::icon("home", QColor("#FF700F")).pixmap(48, 48).toImage();
    int orange = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor("#FF700F")) ++orange;
    EXPECT_GT(orange, 100);
}

TEST_F(IconLook, SampleRowScreenshot) {
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    for (const char *name : {"home", "point_of_sale", "groups", "inventory_2", "logout", "sync"}) {
        auto *b = new QToolButton;
        b->setIcon(material_icons::icon(name, QColor("#3D4FA8")));
        b->setIconSize(QSize(32, 32));
        layout->addWidget(b);
    }
    layout->addWidget(new QLabel(QStringLiteral("Sincronizado · Ñandú 1234,50")));
    row.resize(520, 60);
    // The path or name that comes back is empty when no picture was written.
    EXPECT_FALSE(test::grabToPng(&row, "material_icons").isEmpty());
}
