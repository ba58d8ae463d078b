/*
 * Checks that renombrar swaps the family name inside a font's bytes and leaves the glyphs alone,
 * and that it hands its input back when it cannot. The two byte-level tests start from the icon
 * font embedded as a Qt resource. The last test goes through material_icons::font instead, to see
 * which family Qt resolves for the icons.
 */
#include "core/theme/nombre_de_fuente.h"

#include "core/theme/fonts.h"
#include "core/widgets/material_icons.h"

#include "app_fixture.h"

#include <QFile>
#include <QFontInfo>
#include <QRawFont>

using NombreDeFuente = test::AppFixture;

namespace {

// A resource that cannot be opened gives an empty array, which the first test rejects before using
// the bytes.
QByteArray fuenteDeIconos() {
    QFile f(QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(NombreDeFuente, TheRenamedFontCarriesTheNewFamilyAndTheSameGlyphs) {
    const QByteArray original = fuenteDeIconos();
    ASSERT_FALSE(original.isEmpty());
    const QByteArray renombrada =
        nombre_de_fuente::renombrar(original, QStringLiteral("Material Icons"), QStringLiteral("Velmora Iconos"));
    // Both names have 14 characters, so the new one fits in the place of the old.
    ASSERT_EQ(renombrada.size(), original.size());

    const QRawFont antes(original, 24);
    const QRawFont despues(renombrada, 24);
    ASSERT_TRUE(despues.isValid());
    EXPECT_EQ(antes.familyName(), QStringLiteral("Material Icons"));
    EXPECT_EQ(despues.familyName(), QStringLiteral("Velmora Iconos"));
    const QString casa = material_icons::glyph("home");
    EXPECT_EQ(despues.glyphIndexesForString(casa), antes.glyphIndexesForString(casa));
}

TEST_F(NombreDeFuente, WhatCannotBeRenamedComesBackUnchanged) {
    // Each case has one reason to be refused: "PT Sans" and "XX Sans" match in length, and "texto"
    // does occur in its data.
    const QByteArray original = fuenteDeIconos();
    struct Caso {
        const char *que;
        QByteArray datos;
        QString de, a;
    } casos[] = {
        {"names of different lengths", original, QStringLiteral("Material Icons"), QStringLiteral("Iconos")},
        {"a family the font does not have", original, QStringLiteral("PT Sans"), QStringLiteral("XX Sans")},
        {"not a font", QByteArray("no es una fuente, solo texto"), QStringLiteral("texto"), QStringLiteral("TEXTO")},
        {"a font cut short", original.left(40), QStringLiteral("Material Icons"), QStringLiteral("Velmora Iconos")},
        {"nothing", QByteArray(), QStringLiteral("a"), QStringLiteral("b")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(nombre_de_fuente::renombrar(c.datos, c.de, c.a), c.datos) << c.que;
}

// The icons are drawn from the program's own copy, never from an installed font of the family
// it ships with.
TEST_F(NombreDeFuente, IconsAreDrawnFromTheProgramsOwnCopy) {
    const QFont icono = material_icons::font(24);
    // QFontInfo reports the family that was matched, where QFont::family() would only repeat the
    // one requested.
    EXPECT_EQ(QFontInfo(icono).family(), fonts::kIconFamily);
    EXPECT_EQ(QRawFont::fromFont(icono).familyName(), fonts::kIconFamily);
}
