/*
 * Checks that the cart list shows the lines it is given and leaves changes to its owner. A press
 * on plus or minus reports the id with the new quantity, and the remove button reports the id; the
 * rows change only when the owner calls setItems. The last test closes that loop with a real owner
 * and checks that rows and scroll position survive it.
 */
#include "screens/ventas/cart_list.h"

#include "app_fixture.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icon_button.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Both prices are equal, so the line has no promotion. Amounts are in cents.
CartItem cartLine(const QString &id, const QString &descripcion, qint64 precio, int cantidad) {
    ArticuloModel a;
    a.id = id;
    a.descripcion = descripcion;
    a.precioVenta = precio;
    a.precioVigente = precio;
    return CartItem{a, cantidad};
}

// Hidden widgets are skipped, so a row taken off the screen counts as gone even if its object
// still exists. Gives null when no row has the id.
QWidget *filaDe(CartList &list, const QString &id) {
    for (auto *w : list.findChildren<QWidget *>())
        if (!w->isHidden() && w->property("articuloId").toString() == id) return w;
    return nullptr;
}

IconButton *botonEn(QWidget *fila, const QString &tooltip) {
    for (auto *b : fila->findChildren<IconButton *>())
        if (b->toolTip() == tooltip) return b;
    return nullptr;
}

class CartListTest : public test::AppFixture {};

} // namespace

TEST_F(CartListTest, ShowsPricesAndReportsTheButtonsInBothForms) {
    const std::vector<CartItem> items{cartLine("a1", "Agua mineral 500 ml", 150000, 1),
                                      cartLine("a2", "Barra de proteína sabor chocolate", 2550, 3)};
    for (const bool compacto : {false, true}) {
        QWidget page;
        AppTheme::light().apply(&page);
        page.resize(compacto ? 340 : 640, 260);
        std::vector<std::pair<QString, int>> cantidades;
        std::vector<QString> quitados;
        auto *list = new CartList(
            items, [&](const QString &id, int n) { cantidades.emplace_back(id, n); },
            [&](const QString &id) { quitados.push_back(id); }, compacto, &page);
        list->setGeometry(page.rect());
        page.show();

        auto *fila = filaDe(*list, "a2");
        ASSERT_NE(fila, nullptr);
        // Three units at 2550 cents make 7650, shown as $76.50.
        EXPECT_EQ(fila->findChild<QLabel *>("subtotal")->text(), "$76.50");
        EXPECT_EQ(fila->findChild<QLabel *>("cantidad")->text(), "3");
        bool unitario = false;
        // The unit price is looked for by its text among all labels of the row.
        for (auto *l : fila->findChildren<QLabel *>()) unitario |= l->text() == "$25.50 c/u";
        EXPECT_TRUE(unitario);

        QTest::mouseClick(botonEn(fila, "Sumar"), Qt::LeftButton);
        QTest::mouseClick(botonEn(fila, "Restar"), Qt::LeftButton);
        QTest::mouseClick(botonEn(filaDe(*list, "a1"), "Restar"), Qt::LeftButton);
        QTest::mouseClick(botonEn(fila, "Quitar"), Qt::LeftButton);
        // This owner never calls setItems, so the row stays at 3 and reports 4, then 2. Minus on a
        // single unit reports 0 through the quantity callback, not through the remove one.
        EXPECT_EQ(cantidades, (std::vector<std::pair<QString, int>>{{"a2", 4}, {"a2", 2}, {"a1", 0}}));
        EXPECT_EQ(quitados, std::vector<QString>{"a2"});
        test::grabToPng(&page, compacto ? "cart_list_compacta" : "cart_list_ancha");
    }
}

TEST_F(CartListTest, AnEmptyCartInvitesToSearch) {
    // The callbacks can be empty because no button is pressed here.
    CartList list({}, {}, {});
    list.resize(400, 200);
    list.show();
    bool found = false;
    for (auto *l : list.findChildren<QLabel *>())
        found |= l->isVisibleTo(&list) && l->text() == "Buscá un artículo para empezar la venta.";
    EXPECT_TRUE(found);
    list.setItems({cartLine("a1", "Agua", 100, 1)});
    ASSERT_NE(filaDe(list, "a1"), nullptr);
    EXPECT_TRUE(filaDe(list, "a1")->isVisible()) << "new rows show in a list already on screen";
}

TEST_F(CartListTest, PlusOnALineOfALongCartKeepsItsRowsAndTheScrollPosition) {
    std::vector<CartItem> items;
    for (int i = 0; i < 40; ++i) items.push_back(cartLine(QStringLiteral("a%1").arg(i), QStringLiteral("Artículo %1").arg(i), 1000, 1));
    QWidget page;
    AppTheme::light().apply(&page);
    page.resize(640, 300);
    // Declared before it is built because the callbacks capture it by reference; they run later,
    // when it already points to the list.
    CartList *list = nullptr;
    // The owner keeps the cart and gives the list every change, as the point of sale does.
    list = new CartList(
        items,
        [&](const QString &id, int n) {
            for (CartItem &item : items)
                if (item.articulo.id == id) item.cantidad = n;
            list->setItems(items);
        },
        [&](const QString &id) {
            std::erase_if(items, [&](const CartItem &item) { return item.articulo.id == id; });
            list->setItems(items);
        },
        false, &page);
    list->setGeometry(page.rect());
    page.show();
    // Lets the layout settle, so that the scroll bar knows its range before the maximum is read.
    test::processEvents();
    QScrollBar *barra = list->findChild<QScrollArea *>()->verticalScrollBar();
    barra->setValue(barra->maximum());
    const int desplazado = barra->value();
    // At position 0 a list that jumped to the top would go unnoticed.
    ASSERT_GT(desplazado, 0);
    std::vector<QWidget *> filas;
    // Keeps the row pointers: finding the same ones after a change proves that rows were updated
    // in place and not built again.
    for (const CartItem &item : items) filas.push_back(filaDe(*list, item.articulo.id));

    QTest::mouseClick(botonEn(filaDe(*list, "a39"), "Sumar"), Qt::LeftButton);
    test::processEvents();
    EXPECT_EQ(barra->value(), desplazado);
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(filaDe(*list, items[i].articulo.id), filas[i]) << i;
    EXPECT_EQ(filas.back()->findChild<QLabel *>("cantidad")->text(), "2");
    // The quantity goes from 1 to 2, so 2 times 1000 cents gives $20.00.
    EXPECT_EQ(filas.back()->findChild<QLabel *>("subtotal")->text(), "$20.00");
    test::grabToPng(&page, "cart_list_larga");

    // Removing a line keeps the rows of the others.
    QTest::mouseClick(botonEn(filas[38], "Quitar"), Qt::LeftButton);
    test::processEvents();
    // From here on filas[38] may point to a deleted widget, so it must not be used again.
    EXPECT_EQ(filaDe(*list, "a38"), nullptr);
    // The line after the removed one moves up but keeps its widget.
    EXPECT_EQ(filaDe(*list, "a39"), filas[39]);
    EXPECT_EQ(filaDe(*list, "a0"), filas[0]);
}
