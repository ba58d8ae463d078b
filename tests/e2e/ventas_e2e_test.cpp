// End to end against the stand-in service: the sales section lists the demo business's sales,
// a sale's detail gets its invoice and prints it, a credit note made from it shows in the
// "Notas de crédito" section, and the Point charges open from the sales screen.
#include "standin_process.h"

#include "app/screens/pages_fixture.h"

#include "core/config/settings.h"
#include "core/navigation/app_sidebar.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/primary_button.h"
#include "main/main_app.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/notas_credito/notas_credito_list_screen.h"
#include "screens/ventas/nota_credito_form_screen.h"
#include "screens/ventas/point_cobros_screen.h"
#include "screens/ventas/venta_detail_screen.h"
#include "screens/ventas/ventas_contenidos.h"
#include "screens/ventas/ventas_list_screen.h"

#include <QPushButton>

using namespace std::chrono_literals;

namespace e2e {

class VentasEndToEnd : public test::PagesFixture {
protected:
    test::StandinProcess standin;
    std::unique_ptr<MainApp> app;

    void SetUp() override {
        PagesFixture::SetUp();
        standin.start();
        settings::setApiBaseUrl(QUrl(standin.baseUrl()));
        resetContainer();
    }
    void TearDown() override {
        app.reset();
        PagesFixture::TearDown();
        standin.stop();
    }
    // app is null until iniciarSesion() has run, so no page helper may be used before it.
    Navigator *pages() const override { return app->navigator(); }

    void iniciarSesion() {
        app = std::make_unique<MainApp>();
        app->resize(1280, 800);
        app->show();
        ASSERT_TRUE(waitForTop<LoginScreen>());
        type(QStringLiteral("email"), standin.adminEmail());
        type(QStringLiteral("password"), standin.adminPassword());
        click(QStringLiteral("ingresar"));
        ASSERT_TRUE(test::waitUntil([&] { return top<HomeScreen>() != nullptr; }, 15s));
    }
    // Looks for the sidebar inside the page on top, so it works only from a page that has one. The
    // section is matched by accessible name, and the return ends the search at the first match;
    // with no match the test fails.
    void abrirSeccion(const QString &etiqueta) {
        auto *sidebar = pages()->top()->findChild<AppSidebar *>();
        ASSERT_NE(sidebar, nullptr);
        for (auto *b : sidebar->findChildren<QAbstractButton *>())
            if (b->accessibleName() == etiqueta) return QTest::mouseClick(b, Qt::LeftButton);
        FAIL() << "sin la sección " << etiqueta.toStdString();
    }
    // The shown, enabled button of that name on the top page, or null.
    QPushButton *boton(const QString &nombre) const {
        // findChildren() also gives hidden and disabled buttons, which would swallow a click
        // without effect.
        for (auto *b : pages()->top()->findChildren<QPushButton *>(nombre))
            if (b->isVisibleTo(pages()->top()) && b->isEnabled()) return b;
        return nullptr;
    }
};

TEST_F(VentasEndToEnd, ASaleIsInvoicedPrintedAndCreditedAndThePointChargesOpen) {
    iniciarSesion();
    abrirSeccion(QStringLiteral("Ventas"));
    ASSERT_TRUE(waitForTop<VentasListScreen>());
    auto *lista = top<VentasListScreen>()->operaciones()->lista();
    ASSERT_TRUE(test::waitUntil([&] { return !lista->filas().empty(); }, 15s));
    // Takes the first sale that is not annulled, going by its subtitle, as the following steps
    // need one that can be invoiced and credited.
    ListTile *fila = nullptr;
    for (QWidget *w : lista->filas()) {
        auto *tile = w->findChild<ListTile *>();
        if (tile && !tile->subtitle().contains("Anulada")) {
            fila = tile;
            break;
        }
    }
    ASSERT_NE(fila, nullptr);
    QTest::mouseClick(fila, Qt::LeftButton);
    ASSERT_TRUE(waitForTop<VentaDetailScreen>());

    // The demo business invoices in ARCA's test environment: the invoice is authorised at once.
    ASSERT_TRUE(test::waitUntil([&] { return boton("hacerFactura") || boton("imprimirA4"); }, 15s));
    // A sale that already has its invoice offers only printing; the click is then skipped and both
    // cases meet at the wait below.
    if (QPushButton *hacer = boton(QStringLiteral("hacerFactura"))) QTest::mouseClick(hacer, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return boton("imprimirA4") != nullptr; }, 15s));
    QTest::mouseClick(boton(QStringLiteral("imprimirA4")), Qt::LeftButton);
    // Exactly one job must reach the fake printer, so a click that printed twice would fail here.
    ASSERT_TRUE(test::waitUntil([&] { return fakes.printing->printed.size() == 1; }, 15s));
    EXPECT_TRUE(fakes.printing->printed[0].name.endsWith(".pdf"));

    click(QStringLiteral("notaCredito"));
    ASSERT_TRUE(waitForTop<NotaCreditoFormScreen>());
    QAbstractButton *mas = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        // The loop does not stop at the first match, so with several lines the last enabled button
        // is used. One click credits one unit.
        for (auto *b : pages()->top()->findChildren<QAbstractButton *>("mas"))
            if (b->isEnabled()) mas = b;
        return mas != nullptr;
    }));
    QTest::mouseClick(mas, Qt::LeftButton);
    // This reason doubles as the mark by which the note is found later in its section.
    type(QStringLiteral("motivo"), QStringLiteral("Devuelto en la prueba"));
    click(QStringLiteral("generar"));
    ASSERT_TRUE(waitForTop<VentaDetailScreen>());
    EXPECT_TRUE(waitForMessage(QStringLiteral("Nota de crédito generada")));
    EXPECT_TRUE(test::waitUntil(
        [&] { return !pages()->top()->findChildren<QWidget *>(QStringLiteral("notaCreditoFila")).isEmpty(); }, 15s));

    // Back from the detail to the list, whose sidebar opens the next section.
    pages()->pop();
    ASSERT_TRUE(waitForTop<VentasListScreen>());
    abrirSeccion(QStringLiteral("Notas de crédito"));
    ASSERT_TRUE(waitForTop<NotasCreditoListScreen>());
    auto *notas = top<NotasCreditoListScreen>()->lista();
    EXPECT_TRUE(test::waitUntil(
        [&] {
            // Rows here are the tiles themselves, unlike the sales list, where the tile is
            // searched for inside each row.
            for (QWidget *w : notas->filas())
                if (static_cast<ListTile *>(w)->subtitle().endsWith("Devuelto en la prueba")) return true;
            return false;
        },
        15s));

    abrirSeccion(QStringLiteral("Ventas"));
    ASSERT_TRUE(waitForTop<VentasListScreen>());
    click(QStringLiteral("cobrosPoint"));
    ASSERT_TRUE(waitForTop<PointCobrosScreen>());
    // The screen is looked up again on each try and checked for null before its charges are read.
    EXPECT_TRUE(test::waitUntil([&] { return top<PointCobrosScreen>() && !top<PointCobrosScreen>()->cobros().empty(); }, 15s));
    test::grabToPng(app.get(), "e2e_point_cobros");
}

} // namespace e2e
