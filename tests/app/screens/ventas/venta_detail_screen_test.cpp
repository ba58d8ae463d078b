// The sale detail: its body, its actions by permission and state, and the void.
#include "screens/ventas/venta_detail_screen.h"

#include "app/screens/ventas/ventas_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/widgets/app_text_field.h"
#include "plain_text_check.h"
#include "screens/ventas/anular_venta_dialog.h"
#include "screens/ventas/nota_credito_form_screen.h"
#include "screens/ventas/venta_detalle_contenido.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <condition_variable>
#include <mutex>

using test::Answer;
using test::waitUntil;
using test::OJson;

// Runs the sale detail on a navigator against a stubbed service. SetUp gives the answers that suit
// most cases, and a test changes a route by registering it again, before the request that should
// see it. Nearly all cases go through abrir(), which registers sale v1 and returns once the
// heading has text. After that, texto() and visible() look only at the page on top of the
// navigator, so they follow whichever page is there.
class VentaDetailScreenTest : public test::VentasPagesFixture {
protected:
    void SetUp() override {
        test::VentasPagesFixture::SetUp();
        service.on("GET", "/arca/estado", Answer::json({{"activo", false}}));
        // One credit note, number 3, for 150050 cents; the page shows it as "-$1500.50".
        service.on("GET", "/ventas/v1/notas-credito",
                   Answer::json(OJson::array({test::notaCreditoJson("n1", 3, 150050, "vencida")})));
        service.on("GET", "/ventas", Answer::json(test::paginaJson(OJson::array())));
    }
    // The sale is registered before the screen exists, so its first read already gets `venta`.
    // Only the heading is waited for: what comes from another request, such as the credit notes or
    // the ARCA status, needs its own wait in the test.
    VentaDetailScreen *abrir(const OJson &venta = test::ventaJson()) {
        service.on("GET", "/ventas/v1", Answer::json(venta));
        auto *s = open(new VentaDetailScreen(QStringLiteral("v1")));
        EXPECT_TRUE(waitUntil([&] { return texto("encabezado") != QString(); }));
        return s;
    }
    // A missing label and a hidden one both give an empty string, so comparing with "" means "not
    // shown". isHidden() looks at the label's own flag, not at whether a parent is hidden.
    QString texto(const char *nombre) const {
        auto *l = nav->top()->findChild<QLabel *>(nombre);
        return l && !l->isHidden() ? l->text() : QString();
    }
    // isVisibleTo() also takes hidden parents below the page into account, without needing the
    // page itself on screen. A widget that does not exist counts as not visible.
    bool visible(const char *nombre) const {
        auto *w = nav->top()->findChild<QWidget *>(nombre);
        return w && w->isVisibleTo(nav->top());
    }
    // Answers the open void dialog with `motivo` typed (none: "Cancelar").
    void responderAnular(std::optional<QString> motivo) {
        AnularVentaDialog *d = nullptr;
        // The dialog is searched from the window because it need not be a child of the page. A
        // failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(waitUntil([&] { return (d = nav->window()->findChild<AnularVentaDialog *>()) != nullptr; }));
        if (motivo) {
            d->campo()->lineEdit()->setText(*motivo);
            QTest::mouseClick(d->findChild<QAbstractButton *>("anular"), Qt::LeftButton);
        } else {
            QTest::mouseClick(d->findChild<QAbstractButton *>("cancelar"), Qt::LeftButton);
        }
        test::processEvents();
    }
    // Counts the void requests received so far, including one whose answer is still held back.
    size_t anulaciones() const { return service.requests("POST", "/ventas/v1/anular").size(); }
};

TEST_F(VentaDetailScreenTest, ShowsTheSaleItsTotalsAndItsCreditNotes) {
    OJson v = test::ventaJson();
    // The customer's name carries markup, so the rich text check at the end has something to
    // catch: the name must appear letter by letter.
    v["cliente"] = {{"nombre", "Juan " + test::markup.toStdString()}};
    v["point_cobro"] = {{"estado", "aprobado"}};
    abrir(v);
    // The notes come from their own request and may arrive after the heading that abrir() waits
    // for.
    ASSERT_TRUE(waitUntil([&] { return !nav->top()->findChildren<QWidget *>("notaCreditoFila").isEmpty(); }));
    EXPECT_EQ(texto("encabezado"), "Venta #12");
    EXPECT_FALSE(visible("chipAnulada"));
    EXPECT_EQ(texto("vendedor"), "Vendedor: Ana");
    EXPECT_EQ(texto("cliente"), "Cliente: Juan " + test::markup);
    EXPECT_EQ(texto("formaPago"), "Forma de pago: Efectivo");
    EXPECT_TRUE(visible("cobradaMp"));
    QStringList lineas;
    // Each sale line becomes one string, title, subtitle and amount, so a single comparison checks
    // content, order and number of lines.
    for (auto *fila : nav->top()->findChildren<ListTile *>("linea"))
        lineas << fila->title() + " | " + fila->subtitle() + " | " + fila->findChild<QLabel *>("monto")->text();
    EXPECT_EQ(lineas, (QStringList{"Agua | 3 x $10.00 | $30.00", "Barra | 1 x $20.00 | $20.00"}));
    EXPECT_EQ(texto("subtotal"), "$50.00");
    // The discount has its minus after the currency sign, while the credit note below has it
    // before. The sums agree: 50.00 - 5.00 = 45.00.
    EXPECT_EQ(texto("descuento"), "$-5.00");
    EXPECT_EQ(texto("total"), "$45.00");
    auto *nota = nav->top()->findChildren<ListTile *>("notaCreditoFila").at(0);
    EXPECT_EQ(nota->title(), "NC #3 — vencida");
    EXPECT_EQ(nota->findChild<QLabel *>("monto")->text(), "-$1500.50");
    EXPECT_TRUE(test::richTextRendered(nav.get()).isEmpty());
    test::grabToPng(nav.get(), "venta_detalle");
}

// Removes the optional fields one by one from a voided sale. A discount of 0 hides its line just
// as a missing subtotal does, and the total still reads $45.00 because it comes from the sale and
// is not worked out from the other lines.
TEST_F(VentaDetailScreenTest, OptionalLinesAreLeftOut) {
    OJson v = test::ventaJson("v1", 7, "anulada");
    v.erase("subtotal");
    v["descuento"] = 0;
    v.erase("vendedor");
    v.erase("created_at");
    // A payment method the page has no label for is shown as the service sent it.
    v["forma_pago"] = "trueque";
    v["motivo_anulacion"] = "error de carga";
    abrir(v);
    EXPECT_TRUE(visible("chipAnulada"));
    EXPECT_EQ(texto("fecha"), "");
    EXPECT_EQ(texto("vendedor"), "");
    EXPECT_EQ(texto("formaPago"), "Forma de pago: trueque");
    EXPECT_EQ(texto("motivoAnulacion"), "Motivo de anulación: error de carga");
    EXPECT_EQ(texto("subtotal"), "");
    EXPECT_EQ(texto("descuento"), "");
    EXPECT_EQ(texto("total"), "$45.00");
    EXPECT_FALSE(visible("anular")) << "a voided sale offers no actions";
    EXPECT_FALSE(visible("notaCredito"));
}

// Both users have the same role and differ in one permission, so it is ingresar_devoluciones that
// brings the actions and not the role.
TEST_F(VentaDetailScreenTest, WithoutTheReturnsPermissionThereAreNoActions) {
    firmarComo(test::user("Caja", {"cajero"}, {"Cajero"}, {"ingresar_ventas"}));
    abrir();
    EXPECT_FALSE(visible("anular"));
    EXPECT_FALSE(visible("notaCredito"));
    firmarComo(test::user("Caja", {"cajero"}, {"Cajero"}, {"ingresar_devoluciones"}));
    abrir();
    EXPECT_TRUE(waitUntil([&] { return visible("anular"); }));
    EXPECT_TRUE(visible("notaCredito"));
}

TEST_F(VentaDetailScreenTest, TheVoidSendsTheTrimmedReasonOnceAndReloads) {
    auto *s = abrir();
    click("anular");
    responderAnular(QStringLiteral("   "));
    click("anular");
    responderAnular(std::nullopt);
    EXPECT_EQ(anulaciones(), 0u) << "a blank reason or Cancelar sends nothing";

    // The handler below waits on these while the test looks at the page in the middle of a void.
    // It holds them by reference, so it has to finish before the test returns.
    std::mutex mutex;
    std::condition_variable cambio;
    bool soltar = false;
    service.on("POST", "/ventas/v1/anular", [&](const test::RecordedRequest &) {
        std::unique_lock lock(mutex);
        // The predicate covers a release that comes before the wait starts as well as a spurious
        // wake-up. The ten second limit keeps a failed test from blocking the service for good.
        cambio.wait_for(lock, std::chrono::seconds(10), [&] { return soltar; });
        OJson anulada = test::ventaJson("v1", 12, "anulada");
        anulada["motivo_anulacion"] = "cliente arrepentido";
        return Answer::json(anulada);
    });
    click("anular");
    responderAnular(QStringLiteral("  cliente arrepentido "));
    // The request is recorded before its handler answers, so the count reaches 1 while the void is
    // still in progress. That is the moment to check anulando() and the disabled button.
    EXPECT_TRUE(waitUntil([&] { return anulaciones() == 1; }));
    EXPECT_TRUE(s->anulando());
    EXPECT_FALSE(button("anular")->isEnabled()) << "a second void cannot start";
    OJson anulada = test::ventaJson("v1", 12, "anulada");
    anulada["motivo_anulacion"] = "cliente arrepentido";
    // Must be in place before the answer is released: the page reads the sale again after the
    // void, and would otherwise get the one that is not voided.
    service.on("GET", "/ventas/v1", Answer::json(anulada));
    const size_t listas = service.requests("GET", "/ventas").size();
    container().read(ventas_providers::ventasListProvider);
    {
        // The flag changes under the lock, so the handler either sees it already set or is waiting
        // when the notification comes.
        std::lock_guard lock(mutex);
        soltar = true;
        cambio.notify_all();
    }
    EXPECT_TRUE(waitForMessage("Venta anulada"));
    // The typed "  cliente arrepentido " loses its outer spaces and keeps the inner one.
    EXPECT_EQ(service.requests("POST", "/ventas/v1/anular").at(0).body, R"({"motivo":"cliente arrepentido"})");
    EXPECT_TRUE(waitUntil([&] { return visible("chipAnulada"); }));
    EXPECT_EQ(texto("motivoAnulacion"), "Motivo de anulación: cliente arrepentido");
    EXPECT_FALSE(visible("anular"));
    EXPECT_TRUE(waitUntil([&] { return service.requests("GET", "/ventas").size() > listas; })) << "the list is read again";
}

TEST_F(VentaDetailScreenTest, AFailedVoidSaysWhyAndCanBeTriedAgain) {
    // The answers are given in order: the first void is refused with 422, the second goes through.
    // The sale's own route keeps answering with the sale as it was, so the second try is judged by
    // its message and not by the chip.
    service.on("POST", "/ventas/v1/anular",
               std::vector<Answer>{Answer::json(422, {{"message", "La caja está cerrada."}, {"errors", OJson::object()}}),
                                   Answer::json(test::ventaJson("v1", 12, "anulada"))});
    abrir();
    click("anular");
    responderAnular(QStringLiteral("x"));
    EXPECT_TRUE(waitForMessage("No se pudo anular: La caja está cerrada."));
    EXPECT_FALSE(visible("chipAnulada"));
    click("anular");
    responderAnular(QStringLiteral("x"));
    EXPECT_TRUE(waitForMessage("Venta anulada"));
}

TEST_F(VentaDetailScreenTest, TheCreditNoteActionOpensTheFormForTheSale) {
    abrir();
    click("notaCredito");
    ASSERT_TRUE(waitForTop<NotaCreditoFormScreen>());
    EXPECT_EQ(nav->top()->findChild<QLabel *>("titulo")->text(), "Nota de crédito — venta #12");
}

// Does not use abrir(), which waits for a heading that a failed load never fills.
TEST_F(VentaDetailScreenTest, AFailedLoadShowsTheErrorWithoutActions) {
    service.on("GET", "/ventas/v9", Answer::json(404, {{"message", "No existe."}}));
    auto *s = open(new VentaDetailScreen(QStringLiteral("v9")));
    EXPECT_TRUE(waitUntil([&] { return s->pagina()->mensaje().startsWith("Error: "); }));
    EXPECT_FALSE(visible("anular"));
}

TEST_F(VentaDetailScreenTest, AnInvoiceRequestReadsTheSaleAndTheListAgainOnceAlsoWithThePageClosed) {
    service.on("GET", "/arca/estado", Answer::json({{"activo", true}}));
    OJson facturada = test::ventaJson();
    // The invoice agrees with the sale's $45.00: 3719 net + 781 tax = 4500 cents.
    facturada["comprobante_arca"] = {{"id", "c1"}, {"estado", "autorizado"}, {"letra", "B"}, {"tipo", 6},
                                     {"punto_venta", 3}, {"nombre_tipo", "Factura B"}, {"importe_total", 4500},
                                     {"importe_neto", 3719}, {"importe_iva", 781}, {"ambiente", "produccion"},
                                     {"numero_completo", "0003-00000015"}, {"fecha", "2025-03-05"},
                                     {"cae", "76123456789012"}, {"cae_vence", "2025-03-15"}, {"error", nullptr}};
    const auto lecturas = [&] { return service.requests("GET", "/ventas/v1").size(); };
    const auto listas = [&] { return service.requests("GET", "/ventas").size(); };
    for (const bool cerrar : {false, true}) {
        SCOPED_TRACE(cerrar ? "page closed meanwhile" : "page open");
        // Drops any ARCA status already held, so the page reads the active one registered above;
        // the invoice button depends on it.
        container().invalidate(arca_providers::arcaEstadoProvider);
        // The sales list, as its page would hold it.
        auto lista = container().listen<state::AsyncValue<PaginatedResponse<VentaModel>>>(
            ventas_providers::ventasListProvider, [](auto *, const auto &) {});
        abrir();
        QPushButton *hacer = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            hacer = nav->top()->findChild<QPushButton *>("hacerFactura");
            return hacer && hacer->isVisibleTo(nav->top());
        }));
        // Holds back the invoice answer until abrir() is called on it, which leaves time to close
        // the page while the request is pending.
        test::CompuertaPorTurnos compuerta;
        service.on("POST", "/ventas/v1/facturar", compuerta.retener(Answer::json(facturada["comprobante_arca"])));
        // Forgets the reads made while opening, so the counts below start at zero and cover only
        // what the invoice causes.
        service.clearRequests();
        service.on("GET", "/ventas/v1", Answer::json(facturada));
        QTest::mouseClick(hacer, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return service.requests("POST", "/ventas/v1/facturar").size() == 1; }));
        if (cerrar) nav->replaceAll(new QWidget);
        test::processEvents();
        // While the invoice is pending neither the sale nor the list may be read; a read now would
        // bring data from before the invoice.
        ASSERT_EQ(lecturas(), 0u);
        ASSERT_EQ(listas(), 0u);
        compuerta.abrir();
        EXPECT_TRUE(waitUntil([&] { return listas() == 1; })) << "the sales list is read again";
        if (cerrar) {
            test::processEvents();
            EXPECT_EQ(lecturas(), 0u) << "nothing shows the sale";
            // Its next reader gets the sale as the service holds it now.
            container().read(ventas_providers::ventaDetailProvider(QStringLiteral("v1")));
            EXPECT_TRUE(waitUntil([&] { return lecturas() == 1; }));
            // The first read() may still be loading, so it is repeated until the data has arrived
            // with its invoice.
            ASSERT_TRUE(waitUntil([&] {
                const auto v = container().read(ventas_providers::ventaDetailProvider(QStringLiteral("v1")));
                return v.isData() && v.value().comprobanteArca.has_value();
            }));
        } else {
            EXPECT_TRUE(waitUntil([&] {
                auto *titulo = nav->top()->findChild<QLabel *>("tituloFactura");
                return titulo && titulo->text() == "Factura B 0003-00000015";
            })) << "the page shows the invoiced sale";
        }
        // The waits above stop at the first read. Running the pending events first lets a second
        // one show up in these exact counts.
        test::processEvents();
        EXPECT_EQ(lecturas(), 1u) << "the sale is read once";
        EXPECT_EQ(listas(), 1u) << "the list is read once";
        // Takes the page away so that the next round opens a new one with nothing left from this
        // one.
        nav->replaceAll(new QWidget);
        service.on("GET", "/ventas/v1", Answer::json(test::ventaJson()));
    }
}
