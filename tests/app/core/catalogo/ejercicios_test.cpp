/*
 * Pins down the built-in exercise catalogue: its groups, the place of its entries, the shape of
 * its codes, the lookup by code and the bundled pictures. The expectations lean on one another,
 * because the entries are numbered straight through the groups. An entry added in one group shifts
 * the numbers, the indexes and the total used by the other tests, so these have to be changed
 * together.
 */
#include "core/catalogo/ejercicios.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

TEST(EjerciciosCatalogo, NineGroupsInOrderWithTheirCountsAndTheCatalogueSortedByThem) {
    const QStringList grupos{"Pecho", "Espalda", "Piernas", "Glúteos", "Hombros",
                             "Bíceps", "Tríceps", "Abdominales", "Cardio"};
    EXPECT_EQ(ejercicios::grupos(), grupos);

    const auto catalogo = ejercicios::catalogo();
    ASSERT_EQ(catalogo.size(), 86u);
    QList<int> porGrupo(grupos.size(), 0);
    int anterior = 0;
    for (const EjercicioBase &e : catalogo) {
        const int g = int(grupos.indexOf(e.grupo()));
        // This has to stop the test, because indexOf gives -1 for an unknown group and g is used
        // below as an index into porGrupo.
        ASSERT_GE(g, 0) << e.codigo().toStdString();
        EXPECT_GE(g, anterior) << e.codigo().toStdString() << " is out of group order";
        anterior = g;
        ++porGrupo[g];
    }
    // The counts add up to the 86 entries and fix where each group starts: 11 + 12 + 17 = 40, so
    // the fourth group, with 5 entries, holds numbers 41 to 45.
    EXPECT_EQ(porGrupo, QList<int>({11, 12, 17, 5, 9, 7, 7, 11, 7}));
}

TEST(EjerciciosCatalogo, EntriesSitWhereTheCatalogueOrderPutsThem) {
    const struct {
        int numero; // 1-based, as the catalogue counts them
        const char *codigo, *nombre, *grupo;
    } cases[] = {
        {1, "barbell_bench_press_medium_grip", "Press de banca plano con barra", "Pecho"},
        {11, "dips_chest_version", "Fondos en paralelas", "Pecho"},
        {12, "pullups", "Dominadas", "Espalda"},
        {30, "leg_extensions", "Sillón de cuádriceps", "Piernas"},
        {41, "barbell_hip_thrust", "Hip thrust con barra", "Glúteos"},
        {45, "good_morning", "Buenos días con barra", "Glúteos"},
        {53, "upright_barbell_row", "Remo al mentón", "Hombros"},
        {66, "overhead_triceps", "Extensión de tríceps sobre la cabeza", "Tríceps"},
        {71, "plank", "Plancha", "Abdominales"},
        {82, "rowing_stationary", "Remo ergómetro", "Cardio"},
        {86, "one_arm_kettlebell_swings", "Swing con pesa rusa", "Cardio"},
    };
    const auto catalogo = ejercicios::catalogo();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.numero);
        const EjercicioBase &e = catalogo[size_t(c.numero - 1)];
        EXPECT_EQ(e.codigo(), QString::fromUtf8(c.codigo));
        EXPECT_EQ(e.nombre(), QString::fromUtf8(c.nombre));
        EXPECT_EQ(e.grupo(), QString::fromUtf8(c.grupo));
    }
    // The chooser filtered by "Glúteos" shows entries 41 to 45.
    QStringList gluteos;
    for (const EjercicioBase &e : catalogo)
        if (e.grupo() == "Glúteos") gluteos << e.codigo();
    EXPECT_EQ(gluteos, QStringList({"barbell_hip_thrust", "barbell_glute_bridge", "butt_lift_bridge",
                                    "glute_kickback", "good_morning"}));
}

TEST(EjerciciosCatalogo, CodesAreUniqueLowerCaseWordsAndNamesUnique) {
    const QRegularExpression palabras("^[a-z]+(_[a-z]+)*$");
    QSet<QString> codigos, nombres;
    for (const EjercicioBase &e : ejercicios::catalogo()) {
        EXPECT_TRUE(palabras.match(e.codigo()).hasMatch()) << e.codigo().toStdString();
        codigos << e.codigo();
        nombres << e.nombre();
    }
    // The sets drop duplicates, so a size equal to the number of entries means that no code, and
    // below no name, is repeated.
    EXPECT_EQ(codigos.size(), 86);
    EXPECT_EQ(nombres.size(), 86);
}

TEST(EjerciciosBase, FindsACodeOnlyWhenItMatchesExactly) {
    const EjercicioBase *plank = ejercicios::ejercicioBase(QStringLiteral("plank"));
    ASSERT_NE(plank, nullptr);
    // Addresses are compared, not values: the lookup has to point into the catalogue's own
    // storage, and a copy of the entry would fail here.
    EXPECT_EQ(plank, &ejercicios::catalogo()[70]); // entry 71
    EXPECT_EQ(plank->nombre(), "Plancha");
    EXPECT_EQ(plank->grupo(), "Abdominales");
    EXPECT_EQ(plank->imagen(), "assets/ejercicios/plank.jpg");
    EXPECT_EQ(ejercicios::ejercicioBase(QStringLiteral("one_arm_kettlebell_swings")), &ejercicios::catalogo()[85]);

    // Near misses that a looser comparison would let through: another case, spaces around, a
    // prefix, a longer word, an accent, and a trailing null character, which QStringLiteral keeps
    // as part of the string.
    const std::optional<QString> none[] = {
        std::nullopt, QString(), QStringLiteral("Plank"), QStringLiteral("plank "), QStringLiteral(" plank"),
        QStringLiteral("plan"), QStringLiteral("planks"), QStringLiteral("42"), QStringLiteral("propio:42"),
        QStringLiteral("plánk"), QStringLiteral("plank\u0000"),
    };
    for (const auto &codigo : none)
        EXPECT_EQ(ejercicios::ejercicioBase(codigo), nullptr) << (codigo ? codigo->toStdString() : "none");
}

TEST(EjerciciosBase, EveryEntryHasItsPictureAmongTheAssets) {
    for (const EjercicioBase &e : ejercicios::catalogo()) {
        EXPECT_EQ(e.imagen(), "assets/ejercicios/" + e.codigo() + ".jpg");
        // The ":/" prefix reads from the Qt resources, so a picture that was not bundled gives a
        // null image.
        const QImage picture(":/" + e.imagen(), "JPG");
        EXPECT_FALSE(picture.isNull()) << e.imagen().toStdString();
        EXPECT_GE(picture.width(), 200) << e.imagen().toStdString();
    }
}
