// End to end: purchasing against the stand-in's demo business. The administrator buys three
// articles on account from a supplier (their stock rises), voids the purchase (it falls back),
// pays the supplier's balance, and makes a delivery note that takes its units at once.
#include "compras_en_standin.h"

#include "app/screens/compras/compras_pages_fixture.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/pagina_con_estados.h"
#include "screens/compras/compra_detail_screen.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/compras_list_screen.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/proveedores/proveedores_list_screen.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/remitos/remitos_list_screen.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/item_cantidad_dialog.h"
#include "screens/ventas/anular_venta_dialog.h"
#include "screenshot.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace std::chrono_literals;

namespace e2e {

class ComprasEndToEnd : public ComprasEnStandin {};

TEST_F(ComprasEndToEnd, APurchaseRaisesStockItsVoidTakesItBackTheSupplierIsPaidAndADeliveryNoteTakesStock) {
    const nlohmann::json proveedor = standin.get("/proveedores").at("data").at(0);
    const std::string proveedorId = proveedor.at("id");
    const QString proveedorNombre = QString::fromStdString(proveedor.at("nombre").get<std::string>());
    const auto articulos = articulosBuscables(3);
    ASSERT_EQ(articulos.size(), 3u);
    std::vector<int64_t> stocks;
    for (const auto &a : articulos) stocks.push_back(stockDe(a));
    // Stock and balance are read before anything is written, since every later check is an offset
    // from these figures.
    const int64_t saldo = saldoDe(proveedorId);

    iniciarSesion();
    abrirSeccion(QStringLiteral("Compras"));
    ASSERT_TRUE(waitForTop<ComprasListScreen>());
    click(QStringLiteral("nuevaCompra"));
    ASSERT_TRUE(waitForTop<CompraFormScreen>());
    auto *form = top<CompraFormScreen>();

    // An ASSERT inside the helper returns only from the helper; this wrapper makes its failure
    // stop the test too.
    ASSERT_NO_FATAL_FAILURE(elegirProveedor(proveedorNombre));
    auto *nombreElegido = child<QLabel>(QStringLiteral("proveedorNombre"));
    ASSERT_NE(nombreElegido, nullptr);
    EXPECT_EQ(nombreElegido->text(), proveedorNombre);

    for (const auto &a : articulos)
        elegirArticulo<CompraItemDialog>(form->buscador(), QString::fromStdString(a.at("descripcion").get<std::string>()),
                                         [](CompraItemDialog *d) {
                                             // Two units of each article, which is the amount that
                                             // the stock checks add after the purchase and expect
                                             // gone after the void.
                                             d->campoCantidad()->setText(QStringLiteral("2"));
                                             QTest::mouseClick(d->botonConfirmar(), Qt::LeftButton);
                                         });
    // The payment buttons are told apart by their `codigo` property, not by their text, and hidden
    // ones are left out because a click must land on what the user can see.
    for (auto *b : form->findChildren<QAbstractButton *>())
        if (b->property("codigo").toString() == QLatin1String("cuenta_corriente") && b->isVisibleTo(form))
            QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(form->formaPago(), QStringLiteral("cuenta_corriente"));
    // Read before registering, because the form closes then and `form` must not be used
    // afterwards.
    const qint64 total = form->total();
    EXPECT_GT(total, 0);
    click(QStringLiteral("registrar"));
    ASSERT_TRUE(test::waitUntil([&] { return top<ComprasListScreen>() != nullptr; }, 15s)) << "the form closes";
    for (size_t i = 0; i < articulos.size(); ++i) EXPECT_EQ(stockDe(articulos[i]), stocks[i] + 2) << i;
    // Buying on account adds the whole total to what is owed: a balance of 10000 and a purchase of
    // 6000 give 16000.
    EXPECT_EQ(saldoDe(proveedorId), saldo + total);

    // The new purchase heads the list; its void takes the units back.
    auto *lista = top<ComprasListScreen>();
    // The rows arrive after the page does, and at(0) on an empty list is an error, so the click
    // waits for the first row.
    ASSERT_TRUE(test::waitUntil([&] { return !lista->lista()->filas().empty(); }, 15s));
    test::grabToPng(app.get(), "e2e_compras");
    QTest::mouseClick(lista->lista()->filas().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<CompraDetailScreen>());
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("contenidoCompra")) != nullptr; }, 15s));
    click(QStringLiteral("anular"));
    ASSERT_TRUE(waitDialog<AnularVentaDialog>());
    typeShown(QStringLiteral("motivo"), QStringLiteral("Cargada dos veces"));
    confirmarEnDialogo("anular");
    ASSERT_TRUE(waitForMessage(QStringLiteral("Compra anulada")));
    // The void has to undo both effects. An article that went from 10 to 12 is back at 10, and the
    // balance is back at `saldo`, which the payment below relies on.
    for (size_t i = 0; i < articulos.size(); ++i) EXPECT_EQ(stockDe(articulos[i]), stocks[i]) << i;
    EXPECT_EQ(saldoDe(proveedorId), saldo);

    // The supplier's balance, paid from its page.
    click(QStringLiteral("volver"));
    ASSERT_TRUE(waitForTop<ComprasListScreen>());
    abrirSeccion(QStringLiteral("Proveedores"));
    ASSERT_TRUE(waitForTop<ProveedoresListScreen>());
    auto *proveedores = top<ProveedoresListScreen>();
    ASSERT_TRUE(test::waitUntil([&] { return !proveedores->lista()->filas().empty(); }, 15s));
    // The first row is taken to be the supplier that the service listed first, the one whose
    // balance was read at the start.
    QTest::mouseClick(proveedores->lista()->filas().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<ProveedorDetailScreen>());
    // The payment is for the whole balance, so with nothing owed there would be no amount to type.
    ASSERT_GT(saldo, 0) << "the demo's first supplier is owed money";
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("saldo")) != nullptr; }, 15s));
    click(QStringLiteral("registrarPago"));
    ASSERT_TRUE(waitShown(QStringLiteral("monto")));
    // The balance is in cents and the field takes units and cents. The remainder is padded to two
    // digits: 123405 becomes "1234.05", where without the padding it would read "1234.5", a
    // different amount.
    typeShown(QStringLiteral("monto"), QString::number(saldo / 100) + "." + QStringLiteral("%1").arg(saldo % 100, 2, 10, QChar('0')));
    clickShown(QStringLiteral("registrar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Pago registrado")));
    EXPECT_EQ(saldoDe(proveedorId), 0);
    EXPECT_TRUE(test::waitUntil([&] {
        auto *etiqueta = shown<QLabel>(QStringLiteral("saldo")); // gone while the page reloads
        return etiqueta && etiqueta->text() == "Saldo: $0.00";
    }, 15s));
    test::grabToPng(app.get(), "e2e_proveedor");

    // A delivery note of two units of the first article takes them at once and shows.
    click(QStringLiteral("volver"));
    ASSERT_TRUE(waitForTop<ProveedoresListScreen>());
    abrirSeccion(QStringLiteral("Remitos"));
    ASSERT_TRUE(waitForTop<RemitosListScreen>());
    click(QStringLiteral("nuevoRemito"));
    ASSERT_TRUE(waitForTop<RemitoFormScreen>());
    // The same search helper as in the purchase, but the delivery note opens another dialog, so
    // the dialog type and the callback that fills it change.
    elegirArticulo<ItemCantidadDialog>(top<RemitoFormScreen>()->buscador(),
                                       QString::fromStdString(articulos[0].at("descripcion").get<std::string>()),
                                       [](ItemCantidadDialog *d) {
                                           d->campoCantidad()->setText(QStringLiteral("2"));
                                           QTest::mouseClick(d->botonAgregar(), Qt::LeftButton);
                                       });
    click(QStringLiteral("generar"));
    // Generating asks for confirmation first; the note is written only after that dialog is
    // accepted.
    ASSERT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
    confirmarEnDialogo("confirmar");
    ASSERT_TRUE(test::waitUntil([&] { return top<RemitosListScreen>() != nullptr; }, 15s));
    // Measured from the starting stock, since the purchase and its void cancel out: 10, then 12,
    // then 10, and now 8.
    EXPECT_EQ(stockDe(articulos[0]), stocks[0] - 2);
    auto *remitos = top<RemitosListScreen>();
    ASSERT_TRUE(test::waitUntil([&] { return !remitos->lista()->filas().empty(); }, 15s));
    QTest::mouseClick(remitos->lista()->filas().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<RemitoDetailScreen>());
    EXPECT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("contenidoRemito")) != nullptr; }, 15s));
    test::grabToPng(app.get(), "e2e_remito");
}

} // namespace e2e
