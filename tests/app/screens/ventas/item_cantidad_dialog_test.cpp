/*
 * Checks a dialog that asks for the quantity of an article. It starts at 1, or at the quantity of
 * the draft passed in, and gives a result only when the add button is pressed with a whole number
 * above zero. One open dialog goes through the rejected texts and then the accepted one, so its
 * visibility and resultado() tell whether a press was taken.
 */
#include "screens/ventas/item_cantidad_dialog.h"

#include "app_fixture.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

ArticuloModel cantidadArticle() {
    ArticuloModel a;
    a.id = "a1";
    a.descripcion = "Proteína en polvo 1 kg";
    a.precioVenta = 2550000;
    a.precioVigente = 2550000;
    return a;
}

class ItemCantidadDialogTest : public test::AppFixture {};

} // namespace

TEST_F(ItemCantidadDialogTest, StartsAtOneOrTheLinesQuantityAndTakesOnlyWholeNumbersAboveZero) {
    QWidget page;
    AppTheme::light().apply(&page);
    page.show();
    ItemCantidadDialog nueva(cantidadArticle(), std::nullopt, &page);
    EXPECT_EQ(nueva.campoCantidad()->text(), "1");
    ItemCantidadDialog editada(cantidadArticle(), ItemCantidadDraft{cantidadArticle(), 4}, &page);
    EXPECT_EQ(editada.campoCantidad()->text(), "4");

    editada.open();
    test::grabToPng(&editada, "item_cantidad_dialog");
    for (const char *bad : {"0", "-2", "dos", "2.5", ""}) {
        editada.campoCantidad()->setText(bad);
        editada.botonAgregar()->click();
        EXPECT_TRUE(editada.isVisible()) << bad;
        EXPECT_EQ(editada.resultado(), std::nullopt) << bad;
    }
    // The surrounding spaces are accepted: the draft at the end holds 3.
    editada.campoCantidad()->setText(" 3 ");
    QTest::keyClick(editada.campoCantidad()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(editada.isVisible()) << "Enter does not confirm";
    editada.botonAgregar()->click();
    EXPECT_FALSE(editada.isVisible());
    EXPECT_EQ(editada.resultado(), (ItemCantidadDraft{cantidadArticle(), 3}));
}
