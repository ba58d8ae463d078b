// End to end: the catalogue pages against the stand-in's demo catalogue. The administrator
// searches, opens an article, adjusts its stock and reprices it; the missing-stock report lists
// the demo's short articles; a cashier without the permission sees the list only.
#include "app_en_standin.h"

#include "app/screens/articulos/articulos_pages_fixture.h"

#include "screens/articulos/ajustar_stock_dialog.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/articulos/movimientos_historial.h"
#include "screens/notificaciones/stock_faltante_screen.h"

#include <QLineEdit>

namespace e2e {

class ArticulosEndToEnd : public AppEnStandin<test::ArticulosPagesFixture> {
protected:
    // Uses EXPECT_ because the ASSERT_ macros only compile in functions returning void. Waiting
    // for the first rows lets callers count or click them at once.
    ArticulosListScreen *abrirArticulos() {
        abrirSeccion(QStringLiteral("Artículos"));
        EXPECT_TRUE(waitForTop<ArticulosListScreen>());
        auto *lista = top<ArticulosListScreen>();
        EXPECT_TRUE(test::waitUntil([&] { return !lista->pagina()->filas().empty(); }, 15s))
            << lista->pagina()->mensaje().toStdString();
        return lista;
    }
    // Answers an empty string while no such label is shown, so a polling condition can call it
    // during a page change.
    QString linea(const QString &nombre) const {
        auto *l = shown<QLabel>(nombre);
        return l ? l->text() : QString();
    }
};

TEST_F(ArticulosEndToEnd, TheAdministratorSearchesAdjustsAndReprices) {
    iniciarSesion();
    auto *lista = abrirArticulos();
    EXPECT_EQ(lista->pagina()->lista()->cantidad(), 50) << "the first page of the demo catalogue";
    test::grabToPng(app.get(), "e2e_articulos");

    auto *buscar = shown<QLineEdit>(QStringLiteral("buscar"));
    // Events run after each key, so the page reacts to "w", "wh" and "whe" before the full word.
    for (const char letra : {'w', 'h', 'e', 'y'}) {
        QTest::keyClick(buscar, letra);
        test::processEvents(1);
    }
    // The empty list is excluded because 0 matches of 0 rows would pass as well.
    ASSERT_TRUE(test::waitUntil([&] {
        const QStringList f = filas(lista->pagina()->filas());
        return !f.isEmpty() && f.filter(QStringLiteral("whey")).size() == f.size();
    }, 15s));
    QTest::mouseClick(lista->pagina()->filas().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<ArticuloDetailScreen>());
    auto *detalle = top<ArticuloDetailScreen>();
    ASSERT_TRUE(test::waitUntil([&] { return !detalle->historial()->filas().empty(); }, 15s));
    const std::string id = detalle->id().toStdString();
    // The starting stock is taken from the service, so the later checks hold for whichever article
    // came first.
    const qint64 stock = standin.get("/articulos/" + id).at("stock_actual");
    test::grabToPng(app.get(), "e2e_articulo_detalle");

    clickShown(QStringLiteral("ajustarStock"));
    ASSERT_TRUE(waitDialog<AjustarStockDialog>());
    clickShown(QStringLiteral("salida"));
    typeShown(QStringLiteral("cantidad"), QStringLiteral("2"));
    typeShown(QStringLiteral("motivo"), QStringLiteral("Vencido"));
    clickShown(QStringLiteral("confirmar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Stock ajustado")));
    EXPECT_EQ(standin.get("/articulos/" + id).at("stock_actual"), stock - 2);
    EXPECT_TRUE(test::waitUntil([&] { return linea(QStringLiteral("stock")) == QStringLiteral("Stock actual: %1").arg(stock - 2); }, 15s));
    // value(0) gives an empty string for an empty list, so a history that is reloading just fails
    // this round of the poll.
    EXPECT_TRUE(test::waitUntil([&] { return filas(detalle->historial()->filas()).value(0).startsWith("-2 · Ajuste de salida"); }, 15s));

    clickShown(QStringLiteral("editar"));
    ASSERT_TRUE(waitForTop<ArticuloFormScreen>());
    typeShown(QStringLiteral("precioVenta"), QStringLiteral("31999,50"));
    typeShown(QStringLiteral("precioPromocional"), QString());
    clickShown(QStringLiteral("guardar"));
    ASSERT_TRUE(waitForTop<ArticuloDetailScreen>());
    // The price typed with a decimal comma is stored in cents: 31999,50 becomes 3199950, and the
    // page shows it with a point.
    EXPECT_EQ(standin.get("/articulos/" + id).at("precio_venta"), 3199950);
    EXPECT_TRUE(test::waitUntil([&] { return linea(QStringLiteral("venta")) == "Precio de venta: $31999.50"; }, 15s));
}

TEST_F(ArticulosEndToEnd, TheMissingStockReportListsTheShortArticles) {
    iniciarSesion();
    const nlohmann::json informe = standin.get("/articulos/stock-bajo");
    // With an empty report the row count below could match as 0 = 0 and prove nothing.
    ASSERT_FALSE(informe.at("data").empty());
    // Until the notifications page links to it, the report is opened directly.
    pages()->push(new StockFaltanteScreen);
    auto *page = top<StockFaltanteScreen>();
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("resumen")) != nullptr; }, 15s)) << page->pagina()->mensaje().toStdString();
    EXPECT_EQ(size_t(page->findChild<FilasPorClave *>(QStringLiteral("filas"))->cantidad()), informe.at("data").size());
    test::grabToPng(app.get(), "e2e_stock_faltante");
}

TEST_F(ArticulosEndToEnd, ACashierSeesTheCatalogueButNotItsActions) {
    iniciarSesion(standin.cashierEmail(), standin.cashierPassword());
    // Returns once rows are shown, so the missing buttons are looked for on a loaded page.
    abrirArticulos();
    test::processEvents();
    EXPECT_EQ(shown(QStringLiteral("menu")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("nuevo")), nullptr);
}

} // namespace e2e
