/*
 * Drives the cart notifier through the provider container and checks what readers of the cart then
 * see. Each test takes the notifier once, changes the cart through it, and reads cartProvider for
 * the lines and cartTotalProvider for the sum derived from them. Articles come from cartArticle,
 * and cartLines reduces a cart to id and quantity pairs, so comparing against Lines checks order
 * as well as content. Sounds go to the fixture's fake, which records what was played.
 */
#include "controllers/cart_controller.h"

#include "app_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Both prices get the same value, so these tests cannot tell which of the two the cart sums. An
// empty descripcion falls back to the id.
ArticuloModel cartArticle(const QString &id, qint64 precioVigente, const QString &descripcion = {}) {
    ArticuloModel a;
    a.id = id;
    a.descripcion = descripcion.isEmpty() ? id : descripcion;
    a.precioVenta = precioVigente;
    a.precioVigente = precioVigente;
    return a;
}

std::vector<std::pair<QString, int>> cartLines(const std::vector<CartItem> &items) {
    std::vector<std::pair<QString, int>> lines;
    for (const auto &item : items) lines.emplace_back(item.articulo.id, item.cantidad);
    return lines;
}

using Lines = std::vector<std::pair<QString, int>>;

class CartTest : public test::AppFixture {};

} // namespace

TEST_F(CartTest, AdditionsKeepFirstOrderOneLinePerArticleAndBeepEveryTime) {
    const auto cart = container().read(cart_controller::cartProvider.notifier());
    cart->agregar(cartArticle("A", 1000));
    cart->agregar(cartArticle("B", 250));
    cart->agregar(cartArticle("A", 1000));

    // The second A grows the first line instead of going to the end, and the total is 2 × 1000 + 1
    // × 250 = 2250.
    EXPECT_EQ(cartLines(container().read(cart_controller::cartProvider)), (Lines{{"A", 2}, {"B", 1}}));
    EXPECT_EQ(container().read(cart_controller::cartTotalProvider), 2250);
    // Three additions give three beeps although there are two lines. The assertion stops the test
    // before front() could run on an empty list.
    ASSERT_EQ(fakes.sound->played.size(), 3u);
    EXPECT_EQ(fakes.sound->played.front(), cart_controller::beepAsset);
}

TEST_F(CartTest, AGrownLineKeepsThePriceOfItsFirstAddition) {
    const auto cart = container().read(cart_controller::cartProvider.notifier());
    cart->agregar(cartArticle("A", 1000, "Agua"));
    // Same id with another price and description: lines are matched by id alone, and the later
    // article's data is dropped. The total is therefore 2 × 1000 = 2000, not 2500.
    cart->agregar(cartArticle("A", 1500, "Agua grande"));

    const auto items = container().read(cart_controller::cartProvider);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].cantidad, 2);
    EXPECT_EQ(items[0].articulo.precioVigente, 1000);
    EXPECT_EQ(items[0].articulo.descripcion, "Agua");
    EXPECT_EQ(container().read(cart_controller::cartTotalProvider), 2000);
}

TEST_F(CartTest, QuantityChangesReplaceInPlaceAndZeroOrLessRemoves) {
    const auto cart = container().read(cart_controller::cartProvider.notifier());
    for (const auto &id : {"A", "B", "C"}) cart->agregar(cartArticle(id, 100));

    cart->actualizarCantidad("B", 5);
    EXPECT_EQ(cartLines(container().read(cart_controller::cartProvider)), (Lines{{"A", 1}, {"B", 5}, {"C", 1}}));
    // Zero and a negative quantity both take the line out, and B keeps its quantity of 5.
    cart->actualizarCantidad("A", 0);
    cart->actualizarCantidad("C", -3);
    EXPECT_EQ(cartLines(container().read(cart_controller::cartProvider)), (Lines{{"B", 5}}));
    cart->quitar("B");
    EXPECT_TRUE(container().read(cart_controller::cartProvider).empty());
    EXPECT_EQ(container().read(cart_controller::cartTotalProvider), 0);
}

TEST_F(CartTest, WatchersSeeEveryChangeAndEmptyingClearsTheTotal) {
    const auto cart = container().read(cart_controller::cartProvider.notifier());
    std::vector<qint64> totals;
    // Listening does not report the current total, which is why the expected list has no leading
    // 0. A flush after each change delivers that change's total on its own.
    auto sub = container().listen<qint64>(cart_controller::cartTotalProvider,
                                          [&](const qint64 *, const qint64 &total) { totals.push_back(total); });
    cart->agregar(cartArticle("A", 300));
    container().flush();
    cart->agregar(cartArticle("A", 300));
    container().flush();
    cart->vaciar();
    container().flush();
    EXPECT_EQ(totals, (std::vector<qint64>{300, 600, 0}));
}

TEST_F(CartTest, WhatCannotBeSummedExactlyIsRefusedAndTheCartStaysAsItWas) {
    const auto cart = container().read(cart_controller::cartProvider.notifier());
    const qint64 maximo = cart_controller::kTotalMaximo;
    // The limit itself is allowed: (maximo - 100) + 100 is exactly maximo, which leaves no room
    // for the refusals below.
    ASSERT_TRUE(cart->agregar(cartArticle("A", maximo - 100)));
    ASSERT_TRUE(cart->agregar(cartArticle("B", 100)));
    EXPECT_EQ(container().read(cart_controller::cartTotalProvider), maximo);

    struct Caso {
        const char *nombre;
        std::function<bool()> cambio;
    };
    // C would bring the total to maximo + 1, and a second B, by addition or by quantity, to maximo
    // + 100. The largest qint64 is tried as a quantity and as a price, where the arithmetic itself
    // would not fit.
    const Caso casos[] = {
        {"one cent more", [&] { return cart->agregar(cartArticle("C", 1)); }},
        {"a second unit", [&] { return cart->agregar(cartArticle("B", 100)); }},
        {"a quantity that overflows", [&] { return cart->actualizarCantidad("A", std::numeric_limits<qint64>::max()); }},
        {"a price that overflows", [&] { return cart->agregar(cartArticle("D", std::numeric_limits<qint64>::max())); }},
        {"a quantity of two", [&] { return cart->actualizarCantidad("B", 2); }},
    };
    // The changes run here, one per pass, against the same cart. Checking lines and total each
    // time keeps a refused change from leaking into the next case.
    for (const Caso &caso : casos) {
        EXPECT_FALSE(caso.cambio()) << caso.nombre;
        EXPECT_EQ(cartLines(container().read(cart_controller::cartProvider)), (Lines{{"A", 1}, {"B", 1}})) << caso.nombre;
        EXPECT_EQ(container().read(cart_controller::cartTotalProvider), maximo) << caso.nombre;
    }
    // A full cart can still shrink: removing B leaves A alone at maximo - 100.
    EXPECT_TRUE(cart->actualizarCantidad("B", 0));
    EXPECT_EQ(container().read(cart_controller::cartTotalProvider), maximo - 100);
}
