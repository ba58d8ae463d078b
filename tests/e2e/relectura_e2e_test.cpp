// End to end: pages read the service again when they open and on F5 or their refresh button
// (a change made from another computer shows up), and what a write changed is read again even
// when the page that started it was closed while the request ran.
#include "intencion_de_prueba.h"
#include "compras_en_standin.h"

#include "core/formato/dinero.h"
#include "core/widgets/refresh_action.h"
#include "providers/compras_providers.h"
#include "screens/articulos/ajustar_stock_dialog.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "services/compras_repository.h"
#include "services/presupuestos_repository.h"
#include "providers/presupuestos_providers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;

namespace e2e {

// Checks that pages don't keep showing old data. The first three tests change the service behind
// the pages' back, by a direct request or through a repository alone, and then reopen the page or
// ask it to refresh. The last one starts the change from a dialog and closes the page while the
// answer is held back. What a page shows is judged by the visible labels of the top page, polled
// until the expected text appears, because loading is asynchronous.
class RelecturaEndToEnd : public ComprasEnStandin {
protected:
    // The texts of the labels the top page shows.
    QStringList textosArriba() const {
        QStringList out;
        QWidget *pagina = pages()->top();
        if (!pagina) return out;
        // findChildren also returns hidden labels, such as those of a state not being shown.
        // Visibility is asked relative to the page, so it doesn't depend on the window being on
        // screen.
        for (auto *l : pagina->findChildren<QLabel *>())
            if (l->isVisibleTo(pagina)) out << l->text();
        return out;
    }
    // The whole text of a label must match, not a part of it; the list test below compares
    // prefixes itself for that reason.
    bool muestra(const QString &texto) {
        return test::waitUntil([&] { return textosArriba().contains(texto); }, 15s);
    }
    // Another computer moves the stock of `articuloId` by `cantidad`.
    void otraCajaAjusta(const std::string &articuloId, int cantidad) {
        const auto r = standin.call("POST", "/articulos/" + articuloId + "/ajustar-stock",
                                    {{"cantidad", cantidad}, {"nota", "Conteo"}});
        // A failed assertion leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_LT(r.status, 300) << r.body.dump();
    }
    // Asks the service at the moment of the call, so it must be called after the adjustment whose
    // result is expected. The JSON passed on holds just the id.
    QString stockActual(const std::string &articuloId) {
        return QStringLiteral("Stock actual: ") + QString::number(stockDe(nlohmann::json{{"id", articuloId}}));
    }
};

TEST_F(RelecturaEndToEnd, AnArticleDetailReadsTheStockAgainWhenOpenedOnF5AndOnItsRefreshButton) {
    const std::string articuloId = standin.get("/articulos").at("data").at(0).at("id");
    iniciarSesion();
    pages()->push(new ArticuloDetailScreen(QString::fromStdString(articuloId)));
    ASSERT_TRUE(muestra(stockActual(articuloId)));
    // The page is closed so that the next push builds a new one, which has to load for itself.
    pages()->pop();

    // The three adjustments leave a different stock each time: from 20 they give 27, 24 and 26, so
    // a label left from an earlier step can't pass for the new one.
    ASSERT_NO_FATAL_FAILURE(otraCajaAjusta(articuloId, 7));
    pages()->push(new ArticuloDetailScreen(QString::fromStdString(articuloId)));
    EXPECT_TRUE(muestra(stockActual(articuloId))) << "opened again";

    ASSERT_NO_FATAL_FAILURE(otraCajaAjusta(articuloId, -3));
    pressF5();
    EXPECT_TRUE(muestra(stockActual(articuloId))) << "F5";

    ASSERT_NO_FATAL_FAILURE(otraCajaAjusta(articuloId, 2));
    pressRefresh();
    EXPECT_TRUE(muestra(stockActual(articuloId))) << "the refresh button";
}

TEST_F(RelecturaEndToEnd, ASupplierPageShowsPurchasesMadeElsewhereOnF5AndItsPaymentLimitIsTheNewBalance) {
    const nlohmann::json proveedor = standin.get("/proveedores").at("data").at(0);
    const std::string proveedorId = proveedor.at("id");
    const auto articulos = articulosBuscables(1);
    ASSERT_EQ(articulos.size(), 1u);
    iniciarSesion();
    pages()->push(new ProveedorDetailScreen(QString::fromStdString(proveedorId)));
    ASSERT_TRUE(muestra(QStringLiteral("Saldo: ") + dinero::texto(saldoDe(proveedorId))));

    // A purchase on account from another computer: the repository alone, nothing read again here.
    ArticuloModel a;
    // Only the id is filled in on this article; the quantity and the price travel in the draft
    // line.
    a.id = QString::fromStdString(articulos[0].at("id").get<std::string>());
    auto compra = container().read(compras_providers::comprasRepositoryProvider)
                      ->crear(test::intencion(), NuevaCompra{QString::fromStdString(proveedorId), QStringLiteral("cuenta_corriente"), false,
                                          QString(), {CompraItemDraft{a, 1, 99900}}});
    // Waits for the purchase to finish, so the balance read next already includes it.
    test::runSync(std::move(compra), 20s);
    const int64_t saldo = saldoDe(proveedorId);
    pressF5();
    ASSERT_TRUE(muestra(QStringLiteral("Saldo: ") + dinero::texto(saldo)));

    // "Registrar pago" takes the balance shown as its limit: all of it is accepted.
    click(QStringLiteral("registrarPago"));
    ASSERT_TRUE(waitShown(QStringLiteral("monto")));
    // The balance is in cents and the field takes a decimal number. The cents are padded to two
    // digits: 99905 becomes "999.05", where without padding it would read "999.5".
    typeShown(QStringLiteral("monto"), QString::number(saldo / 100) + "." + QStringLiteral("%1").arg(saldo % 100, 2, 10, QChar('0')));
    clickShown(QStringLiteral("registrar"));
    // The message comes after the service has answered, so the balance read next reflects the
    // payment.
    ASSERT_TRUE(test::waitUntil([&] { return messages().contains(QStringLiteral("Pago registrado")); }, 15s));
    EXPECT_EQ(saldoDe(proveedorId), 0);
    EXPECT_TRUE(muestra(QStringLiteral("Saldo: $0.00")));
}

TEST_F(RelecturaEndToEnd, AQuoteDetailOpenedAgainShowsItsNewState) {
    const auto articulos = articulosBuscables(1);
    ASSERT_EQ(articulos.size(), 1u);
    iniciarSesion();
    DatosPresupuesto datos;
    datos.lineas = {LineaPresupuesto{QString::fromStdString(articulos[0].at("id").get<std::string>()), 1, std::nullopt, QString()}};
    auto crear = container().read(presupuestos_providers::presupuestosRepositoryProvider)->crear(datos);
    const QString id = test::runSync(std::move(crear), 20s).id;
    pages()->push(new PresupuestoDetailScreen(id));
    // The first opening has to show the old state, or the second would prove nothing about reading
    // it again.
    ASSERT_TRUE(muestra(QStringLiteral("Vigente")));
    pages()->pop();

    const auto anulado = standin.call("POST", "/presupuestos/" + id.toStdString() + "/anular", {{"motivo", "Lo pidió el cliente"}});
    ASSERT_LT(anulado.status, 300) << anulado.body.dump();
    pages()->push(new PresupuestoDetailScreen(id));
    EXPECT_TRUE(muestra(QStringLiteral("Anulado")));
    // Checked after the new state has appeared, so it tells that the old label was replaced and
    // not merely joined by another.
    EXPECT_FALSE(textosArriba().contains(QStringLiteral("Vigente")));
}

TEST_F(RelecturaEndToEnd, AStockAdjustmentWhosePageClosedBeforeTheAnswerStillShowsOnTheList) {
    // Copied out of the temporary list; at(0) throws when no article qualifies.
    const nlohmann::json articulo = articulosBuscables(1).at(0);
    const std::string articuloId = articulo.at("id");
    const int64_t stock = stockDe(articulo);
    iniciarSesion();
    abrirSeccion(QStringLiteral("Artículos"));
    ASSERT_TRUE(waitForTop<ArticulosListScreen>());
    auto *buscar = shown<QLineEdit>(QStringLiteral("buscar"));
    ASSERT_NE(buscar, nullptr);
    // Searching by description brings the article into the rows shown, wherever it stands in the
    // full list.
    QTest::keyClicks(buscar, QString::fromStdString(articulo.at("descripcion").get<std::string>()));
    const QString antes = QStringLiteral("Stock: ") + QString::number(stock);
    // The row's label may carry more text after the number, so only its beginning is compared.
    ASSERT_TRUE(test::waitUntil([&] {
        for (const QString &t : textosArriba()) if (t.startsWith(antes)) return true;
        return false;
    }, 15s));

    pages()->push(new ArticuloDetailScreen(QString::fromStdString(articuloId)));
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("ajustarStock")) != nullptr; }, 15s));
    // Set before the dialog is confirmed. The 1.5 seconds give the test time to close the page
    // while the request is still running; an immediate answer would miss the case.
    standin.answerLate("POST", "/articulos/" + articuloId + "/ajustar-stock", 1500ms);
    clickShown(QStringLiteral("ajustarStock"));
    ASSERT_TRUE(waitDialog<AjustarStockDialog>());
    typeShown(QStringLiteral("cantidad"), QStringLiteral("5"));
    typeShown(QStringLiteral("motivo"), QStringLiteral("Conteo"));
    clickShown(QStringLiteral("confirmar"));
    // The dialog closes without waiting for the delayed answer, which makes it possible to leave
    // the page in time.
    ASSERT_TRUE(waitNoDialog());
    pages()->pop(); // closed while the request runs
    ASSERT_TRUE(waitForTop<ArticulosListScreen>());

    const QString despues = QStringLiteral("Stock: ") + QString::number(stock + 5);
    // The test itself asks for no refresh here: the list was open all along and must change by
    // itself once the answer arrives.
    EXPECT_TRUE(test::waitUntil([&] {
        for (const QString &t : textosArriba()) if (t.startsWith(despues)) return true;
        return false;
    }, 15s)) << textosArriba().join(" | ").toStdString();
    EXPECT_EQ(stockDe(articulo), stock + 5);
}

} // namespace e2e
