// The "Compras" section: the list, a purchase's detail with its void, the purchase form with
// its supplier search and line dialog.
#include "sent_requests.h"
#include "screens/compras/compra_detail_screen.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/compras_list_screen.h"
#include "screens/compras/lineas_de_articulos.h"
#include "screens/compras/proveedor_selector_field.h"

#include "app/screens/compras/compras_pages_fixture.h"
#include "core/formato/formato.h"
#include "core/network/resultado_incierto.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/primary_button.h"
#include "plain_text_check.h"
#include "screens/ventas/anular_venta_dialog.h"
#include "screens/ventas/articulo_search_field.h"

#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using test::Answer;
using test::OJson;
using test::waitUntil;

// The tests of the section share the opening of the list. The answer for "/compras" has to be set
// before abrirLista(), since opening the list already asks for it.
class ComprasScreensTest : public test::ComprasPagesFixture {
protected:
    ComprasListScreen *abrirLista() {
        auto *lista = open(new ComprasListScreen);
        // An ASSERT cannot be used in a function that returns a value, so a list that does not
        // settle is recorded as a failure and the test goes on.
        EXPECT_TRUE(settledList(lista->lista()));
        return lista;
    }
};

TEST_F(ComprasScreensTest, TheListShowsEachPurchaseAndItsAddButtonFollowsThePermission) {
    // This record has no supplier, date or invoice and a null state. The row falls back to
    // "Compra" and "-", leaves the invoice out and shows no state label; its total of -1250 cents
    // reads "$-12.50".
    OJson sinNada = {{"id", "c2"}, {"total", -1250}, {"forma_pago", "efectivo"}, {"estado", nullptr}};
    service.on("GET", "/compras", Answer::json(test::paginaConRegistros({test::compraJson("c1", "anulada"), sinNada})));
    auto *lista = abrirLista();
    EXPECT_EQ(filas(lista->lista()), (QStringList{"Bebidas del Plata | 05/03/2025 · Cuenta corriente · Fact. 0001-00001234",
                                                  "Compra | - · Efectivo"}));
    EXPECT_EQ(montos(lista->lista()), (QStringList{"$450.00", "$-12.50"}));
    EXPECT_EQ(textos(lista, "estado"), QStringList{"Anulada"});
    EXPECT_TRUE(button("nuevaCompra"));
    // Texts that come from the service must be shown as plain text, so no widget may have rendered
    // its text as rich text.
    EXPECT_TRUE(test::richTextRendered(nav.get()).isEmpty());
    test::grabToPng(nav.get(), "compras_list");

    // This user may enter sales but not purchases, so the add button has to be missing. The empty
    // answer is set before the list is opened again.
    firmarComo(test::user(QStringLiteral("Caja"), {"cajero"}, {"Cajero"}, {"ingresar_ventas"}));
    service.on("GET", "/compras", Answer::json(test::paginaConRegistros(OJson::array())));
    lista = abrirLista();
    EXPECT_EQ(lista->lista()->mensaje(), "Todavía no hay compras registradas");
    EXPECT_FALSE(button("nuevaCompra"));

    // The same list is refreshed, so the error has to take the place of the message for an empty
    // list.
    service.on("GET", "/compras", Answer::json(500, {{"message", "Falla"}}));
    pressRefresh();
    EXPECT_TRUE(waitUntil([&] { return lista->lista()->mensaje().startsWith("Error: "); }));
}

TEST_F(ComprasScreensTest, TheDetailShowsThePurchaseAndVoidsItWithAReasonReadingTheListAgain) {
    service.on("GET", "/compras", Answer::json(test::paginaConRegistros({test::compraJson()})));
    // The answers are given in order: the first read finds the purchase completed and the next one
    // finds it voided. An extra read before the void would use up the first answer and spoil the
    // checks that follow.
    service.on("GET", "/compras/c1", std::vector<Answer>{Answer::json(test::compraJson()),
                                                          Answer::json(test::compraJson("c1", "anulada"))});
    // The gate holds the answer to the void until abrir(), which leaves time to look at the screen
    // while the request runs. The handler refers to it, so it has to live as long as a request may
    // come in.
    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/compras/c1/anular", [&](const test::RecordedRequest &) {
        compuerta.esperar();
        return Answer::json(test::compraJson("c1", "anulada"));
    });
    auto *lista = abrirLista();
    QTest::mouseClick(lista->lista()->filas().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<CompraDetailScreen>());
    auto *detalle = top<CompraDetailScreen>();
    ASSERT_TRUE(waitUntil([&] { return shown("contenidoCompra"); }));
    // The record's 12:07 is UTC and the screen shows local time, so the expected text is converted
    // the same way.
    const QString fecha = formato::fechaHoraCorta(QDateTime(QDate(2025, 3, 5), QTime(12, 7), Qt::UTC).toLocalTime());
    EXPECT_EQ(textos(detalle, "encabezado"), QStringList{"Bebidas del Plata"});
    EXPECT_TRUE(textos(detalle, "chip").isEmpty());
    EXPECT_EQ(textos(detalle, "fecha"), QStringList{fecha});
    EXPECT_EQ(textos(detalle, "usuario"), QStringList{"Cargada por: Ana"});
    EXPECT_EQ(textos(detalle, "factura"), QStringList{"Factura: 0001-00001234"});
    EXPECT_EQ(textos(detalle, "formaPago"), QStringList{"Forma de pago: Cuenta corriente"});
    EXPECT_EQ(textos(detalle, "subtitulo"), QStringList{"3 x $150.00"});
    EXPECT_EQ(textos(detalle, "total"), QStringList{"$450.00"});
    test::grabToPng(nav.get(), "compra_detail");

    // An empty reason sends nothing.
    click("anular");
    ASSERT_TRUE(waitDialog<AnularVentaDialog>());
    EXPECT_EQ(dialog<AnularVentaDialog>()->titulo()->text(), "Anular compra");
    // Three spaces count as no reason: the dialog closes and the purchase stays as it is.
    typeShown("motivo", "   ");
    confirmarEnDialogo("anular");
    ASSERT_TRUE(waitNoDialog());
    // Pending events run before the count, so that a request sent by mistake would have the chance
    // to appear.
    test::processEvents();
    EXPECT_EQ(pedidos("POST", "/compras/c1/anular"), 0u);

    click("anular");
    ASSERT_TRUE(waitDialog<AnularVentaDialog>());
    typeShown("motivo", " Cargada dos veces ");
    confirmarEnDialogo("anular");
    // The request has arrived but its answer is held, so what follows is seen in the middle of the
    // void.
    ASSERT_TRUE(waitUntil([&] { return pedidos("POST", "/compras/c1/anular") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return detalle->anulando(); }));
    test::processEvents();
    // The page's own button is wanted here, not the one with the same name in the dialog.
    ASSERT_TRUE(enLaPagina("anular"));
    EXPECT_FALSE(enLaPagina("anular")->isEnabled()) << "no second void while the first runs";
    // The count is taken before the gate opens, so that only reads made after the void can raise
    // it.
    const size_t listasAntes = pedidos("GET", "/compras");
    compuerta.abrir();
    ASSERT_TRUE(waitForMessage("Compra anulada"));
    // The reason was typed with spaces around it and is sent without them.
    EXPECT_EQ(service.requests("POST", "/compras/c1/anular").at(0).body, R"({"motivo":"Cargada dos veces"})");
    EXPECT_TRUE(waitUntil([&] { return textos(detalle, "chip") == QStringList{"Anulada"}; }));
    EXPECT_EQ(textos(detalle, "motivoAnulacion"), QStringList{"Motivo de anulación: Cargada dos veces"});
    EXPECT_FALSE(enLaPagina("anular")) << "a voided purchase offers no void";
    nav->pop();
    EXPECT_TRUE(waitUntil([&] { return pedidos("GET", "/compras") > listasAntes; })) << "the list is read again";

    firmarComo(test::user(QStringLiteral("Caja"), {"cajero"}, {"Cajero"}, {"ingresar_compras"}));
    // The purchase is answered as completed again, so the missing button can only come from the
    // permission and not from the state. This user may enter purchases, which is not enough to
    // void one.
    service.on("GET", "/compras/c1", Answer::json(test::compraJson()));
    open(new CompraDetailScreen(QStringLiteral("c1")));
    ASSERT_TRUE(waitUntil([&] { return shown("contenidoCompra"); }));
    EXPECT_FALSE(enLaPagina("anular")) << "voiding needs ingresar_devoluciones";
}

// The dialog needs neither the pages nor the service, so this is a plain test without the fixture.
TEST(CompraItemDialogTest, ReadsQuantityAndCostExactlyAndRefusesWhatDoesNotFit) {
    struct Caso {
        const char *cantidad;
        const char *precio;
        std::optional<std::pair<qint64, qint64>> linea; // quantity, cents
        const char *errorCantidad = "";
        const char *errorPrecio = "";
        // The most cents the line may add up to. The default sets no practical limit, so only the
        // last two cases test it: 3 x 1000 = 3000 is refused with 2999 and accepted with 3000.
        qint64 margen = std::numeric_limits<qint64>::max();
    };
    const QString grande = QStringLiteral("El número es demasiado grande.");
    // Text is read as exact decimals: " 1.005 " is 100.5 cents and rounds up to 101, where a
    // double would fall just short of the half. A cost of zero is fine but a quantity of zero is
    // not, and forms such as "1e3" or "NaN" are refused. Most refusals show no text; only numbers
    // too large do. The largest qint64 times 200 cents overflows, and that error goes to the price
    // field because it concerns the whole line.
    const std::vector<Caso> casos{
        {"3", "12,5", {{3, 1250}}},
        {" 2 ", " 1.005 ", {{2, 101}}},
        {"1", "0", {{1, 0}}},
        {"1", ".5", {{1, 50}}},
        {"0", "1", std::nullopt},
        {"-1", "1", std::nullopt},
        {"1.5", "1", std::nullopt},
        {"x", "1", std::nullopt},
        {"1", "-1", std::nullopt},
        {"1", "abc", std::nullopt},
        {"1", "NaN", std::nullopt},
        {"1", "inf", std::nullopt},
        {"1", "1e3", std::nullopt},
        {"1", "", std::nullopt},
        {"99999999999999999999", "1", std::nullopt, "El número es demasiado grande."},
        {"1", "99999999999999999999", std::nullopt, "", "El número es demasiado grande."},
        {"9223372036854775807", "2", std::nullopt, "", "El importe de la línea es demasiado grande."},
        {"3", "10", std::nullopt, "", "El importe de la línea es demasiado grande.", 2999},
        {"3", "10", {{3, 1000}}, "", "", 3000},
    };
    ArticuloModel articulo;
    articulo.id = QStringLiteral("a1");
    articulo.descripcion = QStringLiteral("Agua 500");
    articulo.precioCosto = 1250;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.cantidad) + " / " + c.precio);
        // Without a draft the dialog is for a new line: quantity 1 and the article's cost, 1250
        // cents written as "12.50".
        CompraItemDialog dialogo(articulo, std::nullopt, c.margen);
        EXPECT_EQ(dialogo.campoCantidad()->text(), "1");
        EXPECT_EQ(dialogo.campoPrecio()->text(), "12.50") << "the article's cost proposed";
        // The dialog is shown first, since the checks below tell acceptance from refusal by
        // whether it is still visible.
        dialogo.show();
        dialogo.campoCantidad()->setText(QString::fromUtf8(c.cantidad));
        dialogo.campoPrecio()->setText(QString::fromUtf8(c.precio));
        QTest::mouseClick(dialogo.botonConfirmar(), Qt::LeftButton);
        if (c.linea) {
            ASSERT_TRUE(dialogo.resultado());
            EXPECT_EQ(dialogo.resultado()->cantidad, c.linea->first);
            EXPECT_EQ(dialogo.resultado()->precioUnitario, c.linea->second);
            EXPECT_FALSE(dialogo.isVisible());
        } else {
            EXPECT_FALSE(dialogo.resultado());
            EXPECT_TRUE(dialogo.isVisible()) << "the dialog stays open";
        }
        // Both errors are compared in every case, so an accepted line or a silent refusal must
        // leave them empty.
        EXPECT_EQ(dialogo.campoCantidad()->errorText(), QString::fromUtf8(c.errorCantidad));
        EXPECT_EQ(dialogo.campoPrecio()->errorText(), QString::fromUtf8(c.errorPrecio));
    }
    // With a draft the dialog starts from the line's own values: 99 cents reads "0.99", and the
    // article's cost of 12.50 is not proposed.
    CompraItemDialog edicion(articulo, CompraItemDraft{articulo, 4, 99}, std::numeric_limits<qint64>::max());
    EXPECT_EQ(edicion.campoCantidad()->text(), "4");
    EXPECT_EQ(edicion.campoPrecio()->text(), "0.99");
}

// The form's tests run on timers moved by hand, so the delay of the supplier search passes only
// when a test advances it. The helpers below leave the form with no dialog open, so they can be
// called one after another.
class CompraFormTest : public ComprasScreensTest {
protected:
    test::FakeTimers timers;
    // The scope refers to the timers and is declared after them: members are destroyed in reverse
    // order, so it ends while they still exist.
    test::FakeTimersScope timersScope{timers};

    // This is null while another kind of page is on top, as happens once a save has closed the
    // form.
    CompraFormScreen *form() { return top<CompraFormScreen>(); }
    // Finds an article through the search field (Enter takes the first) and answers its dialog.
    void agregar(const char *busqueda, const char *cantidad, const char *precio) {
        auto *campo = form()->buscador()->campo();
        // The field is cleared because text left from an earlier search would be joined to the new
        // one.
        campo->lineEdit()->clear();
        QTest::keyClicks(campo->lineEdit(), busqueda);
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(waitDialog<CompraItemDialog>());
        auto *d = dialog<CompraItemDialog>();
        // setText replaces the quantity and cost that the dialog proposes.
        d->campoCantidad()->setText(QString::fromLatin1(cantidad));
        d->campoPrecio()->setText(QString::fromLatin1(precio));
        QTest::mouseClick(d->botonConfirmar(), Qt::LeftButton);
        ASSERT_TRUE(waitNoDialog());
        test::processEvents();
    }
    // Picks the first supplier the search for `texto` finds.
    void elegirProveedor(const char *texto) {
        QTest::mouseClick(child("proveedorSelector"), Qt::LeftButton);
        ASSERT_TRUE(waitDialog<ProveedorBuscadorDialog>());
        typeShown("buscarProveedor", texto);
        // The search waits 350 ms after the last key; without this step the request would never go
        // out.
        timers.advance(350ms);
        ASSERT_TRUE(waitShown("proveedor"));
        QTest::mouseClick(shown("proveedor"), Qt::LeftButton);
        ASSERT_TRUE(waitNoDialog());
    }
    // The rows as shown, top to bottom.
    QStringList lineas() {
        std::vector<ListTile *> filas;
        for (auto *l : form()->findChildren<ListTile *>("linea"))
            if (l->isVisibleTo(form())) filas.push_back(l);
        // findChildren follows the tree of objects, which need not match the order on screen, so
        // the rows are sorted by their height within the form.
        std::sort(filas.begin(), filas.end(),
                  [this](ListTile *a, ListTile *b) { return a->mapTo(form(), QPoint()).y() < b->mapTo(form(), QPoint()).y(); });
        QStringList out;
        for (ListTile *l : filas) out << l->title() + " | " + l->subtitle();
        return out;
    }
};

TEST_F(CompraFormTest, ChecksBeforeSendingKeepsOneLinePerArticleAndSendsOnce) {
    // The list is empty at first and has one purchase on the next read, so a row at the end proves
    // that it was read again after the save.
    service.on("GET", "/compras", std::vector<Answer>{Answer::json(test::paginaConRegistros(OJson::array())),
                                                       Answer::json(test::paginaConRegistros({test::compraJson()}))});
    service.on("GET", "/proveedores", Answer::json(test::paginaConRegistros(
                                          {test::proveedorJson("p1", "Bebidas del Plata", "30-69123456-7"),
                                           test::proveedorJson("p2", "Limpieza Total", nullptr, nullptr, false)})));
    // The answer depends on the text searched: "agua" finds a1 and anything else finds a2, so one
    // handler serves both lines.
    service.on("GET", "/articulos", [](const test::RecordedRequest &r) {
        const bool agua = r.target.find("agua") != std::string::npos;
        return Answer::json(test::paginaConRegistros({agua ? test::articuloCompradoJson("a1", "Agua 500", 500)
                                                 : test::articuloCompradoJson("a2", "Barra proteica", 90050)}));
    });
    auto *lista = abrirLista();
    click("nuevaCompra");
    ASSERT_TRUE(waitForTop<CompraFormScreen>());
    EXPECT_EQ(lineas(), QStringList());
    EXPECT_TRUE(shown("sinLineas"));

    // With nothing filled in, the supplier is asked for first; the missing articles are reported
    // only once there is one.
    click("registrar");
    EXPECT_TRUE(waitForMessage("Elegí un proveedor"));

    // The supplier search asks once, 350 ms after the last key, with the text as typed.
    QTest::mouseClick(child("proveedorSelector"), Qt::LeftButton);
    ASSERT_TRUE(waitDialog<ProveedorBuscadorDialog>());
    auto *buscador = dialog<ProveedorBuscadorDialog>();
    EXPECT_TRUE(shown("sinResultados"));
    // Blank text is not searched for, however long the wait.
    typeShown("buscarProveedor", "  ");
    timers.advance(1s);
    typeShown("buscarProveedor", "be");
    timers.advance(200ms);
    // A key pressed 200 ms after "be" starts the wait again. At 349 ms from that key nothing has
    // been sent, and one more millisecond sends a single request for "beb".
    QTest::keyClick(shown<AppTextField>("buscarProveedor")->lineEdit(), 'b');
    timers.advance(349ms);
    EXPECT_EQ(pedidos("GET", "/proveedores"), 0u);
    timers.advance(1ms);
    // The inactive supplier is listed too, so both records are expected.
    ASSERT_TRUE(waitUntil([&] { return buscador->resultados().size() == 2; }));
    EXPECT_EQ(service.requests("GET", "/proveedores").size(), 1u);
    EXPECT_EQ(service.requests("GET", "/proveedores").at(0).target, "/proveedores?search=beb");
    test::grabToPng(buscador, "compra_proveedor_buscador");
    QTest::mouseClick(shown("proveedor"), Qt::LeftButton);
    ASSERT_TRUE(waitNoDialog());
    EXPECT_EQ(child<QLabel>("proveedorNombre")->text(), "Bebidas del Plata");

    click("registrar");
    EXPECT_TRUE(waitForMessage("Agregá al menos un artículo"));

    // The cost typed, 12.50, takes the place of the 5.00 that the article proposes.
    agregar("agua", "3", "12,5");
    agregar("barra", "1", "900.5");
    EXPECT_EQ(lineas(), (QStringList{"Agua 500 | 3 x $12.50", "Barra proteica | 1 x $900.50"}));
    // The same article again opens its line with what it holds; confirming replaces it.
    auto *campo = form()->buscador()->campo();
    QTest::keyClicks(campo->lineEdit(), "agua");
    QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitDialog<CompraItemDialog>());
    // The line's own 3 and 12.50 are proposed, not the defaults of a new line, so confirming
    // unchanged would lose nothing.
    EXPECT_EQ(dialog<CompraItemDialog>()->campoCantidad()->text(), "3");
    EXPECT_EQ(dialog<CompraItemDialog>()->campoPrecio()->text(), "12.50");
    dialog<CompraItemDialog>()->campoCantidad()->setText("4");
    QTest::mouseClick(dialog<CompraItemDialog>()->botonConfirmar(), Qt::LeftButton);
    ASSERT_TRUE(waitNoDialog());
    test::processEvents();
    EXPECT_EQ(lineas(), (QStringList{"Agua 500 | 4 x $12.50", "Barra proteica | 1 x $900.50"}));
    // 4 x 1250 + 1 x 90050 = 95050 cents. Had the second "agua" added a line, the total would also
    // hold the earlier 3 x 1250.
    EXPECT_EQ(form()->total(), 95050);
    EXPECT_EQ(form()->findChild<LineasDeArticulos *>("lineas")->totalTexto(), "$950.50");

    type("numeroFactura", "  A-0001 ");
    // The method is picked by the code kept in the button's property, so the text of the chip does
    // not matter here.
    for (auto *b : form()->findChildren<QAbstractButton *>())
        if (b->property("codigo").toString() == "cuenta_corriente" && b->isVisibleTo(form())) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(form()->formaPago(), "cuenta_corriente");
    // One click turns the switch off, since the body sent below carries false.
    QTest::mouseClick(child<Interruptor>("actualizaCosto"), Qt::LeftButton);
    // The device id is stored before registering because the body of the purchase carries it.
    fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    test::grabToPng(nav.get(), "compra_form");

    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/compras", [&](const test::RecordedRequest &) {
        compuerta.esperar();
        return Answer::json(201, test::compraJson());
    });
    click("registrar");
    // The form is checked for null first, since it would no longer be on top if the save had
    // already closed it.
    EXPECT_TRUE(waitUntil([&] { return form() && form()->guardando(); }));
    EXPECT_TRUE(child<PrimaryButton>("registrar")->isBusy());
    // The second press has to come before the gate opens: once the answer is through, the form
    // closes and there is nothing left to press.
    QTest::mouseClick(child("registrar"), Qt::LeftButton);
    compuerta.abrir();
    ASSERT_TRUE(waitForTop<ComprasListScreen>()) << "the form closes";
    EXPECT_EQ(pedidos("POST", "/compras"), 1u) << "a second press while it ran sent nothing";
    // The id is new for each purchase, so it is replaced by "*" before comparing. The rest is
    // exact: the invoice number is trimmed, amounts are whole cents and the lines keep the order
    // in which they were added.
    EXPECT_EQ(test::conIdComodin(service.requests("POST", "/compras").at(0).body),
              R"({"id":"*","proveedor_id":"p1","forma_pago":"cuenta_corriente","actualiza_costo":false,"numero_factura":"A-0001",)"
              R"("device_id":"dev-1","items":[{"articulo_id":"a1","cantidad":4,"precio_unitario":1250},)"
              R"({"articulo_id":"a2","cantidad":1,"precio_unitario":90050}]})");
    EXPECT_TRUE(waitUntil([&] { return lista->lista()->filas().size() == 1; })) << "the list is read again";
}

TEST_F(CompraFormTest, ARefusedPurchaseKeepsTheFormAndRemovingTheLastLineEmptiesIt) {
    service.on("GET", "/proveedores", Answer::json(test::paginaConRegistros({test::proveedorJson("p1", "Bebidas del Plata")})));
    service.on("GET", "/articulos", Answer::json(test::paginaConRegistros({test::articuloCompradoJson("a1", "Agua 500", 500)})));
    // The service refuses with a reason, which the form has to show after its own words.
    service.on("POST", "/compras", Answer::json(422, {{"message", "El proveedor está inactivo."}, {"errors", OJson::object()}}));
    auto *f = open(new CompraFormScreen);
    elegirProveedor("beb");
    agregar("agua", "2", "5");
    click("registrar");
    ASSERT_TRUE(waitForMessage("No se pudo guardar: El proveedor está inactivo."));
    EXPECT_EQ(top<CompraFormScreen>(), f);
    // The form may still be saving when the message appears, so the end of the save is waited for
    // apart.
    EXPECT_TRUE(waitUntil([&] { return !f->guardando(); }));
    EXPECT_EQ(lineas(), QStringList{"Agua 500 | 2 x $5.00"});

    // There is only one line, so its remove button is the one found; afterwards the text for an
    // empty form is back and the total is zero.
    QTest::mouseClick(shown("quitar"), Qt::LeftButton);
    test::processEvents();
    EXPECT_TRUE(f->lineas().empty());
    EXPECT_TRUE(waitShown("sinLineas"));
    EXPECT_EQ(f->findChild<LineasDeArticulos *>("lineas")->totalTexto(), "$0.00");
}

TEST_F(CompraFormTest, APurchaseSavedUnderAnotherPageClosesItselfTellsSoAndIsNotSentAgain) {
    service.on("GET", "/proveedores", Answer::json(test::paginaConRegistros({test::proveedorJson("p1", "Bebidas del Plata")})));
    service.on("GET", "/articulos", Answer::json(test::paginaConRegistros({test::articuloCompradoJson("a1", "Agua 500", 500)})));
    test::CompuertaPorTurnos compuerta;
    // The request is counted as soon as it arrives, but its answer is kept back until the gate
    // opens.
    service.on("POST", "/compras", compuerta.retener(Answer::json(201, test::compraJson())));
    // This page lies under the form, so that after the form closes and the top page is popped
    // there is a known page to return to.
    auto *debajo = open(new QWidget);
    // A QPointer becomes null when the form is deleted, so it never dangles after the form closes
    // itself.
    QPointer<CompraFormScreen> f = open(new CompraFormScreen);
    elegirProveedor("beb");
    agregar("agua", "2", "5");
    click("registrar");
    // The purchase has to be on its way before another page covers the form, otherwise the form
    // would be covered before it had sent anything.
    ASSERT_TRUE(waitUntil([&] { return pedidos("POST", "/compras") == 1; }));

    // The bell opens another page over the form while the purchase is sent.
    cerradoDebajoDeOtraPagina(f, debajo, compuerta, "Compra registrada");
    EXPECT_EQ(pedidos("POST", "/compras"), 1u);
}

// A purchase the service may have recorded (a gateway's 502) keeps its id for the form's own
// retries; a later form for the same supplier offers it first, and sending it again leaves
// that form open for its own purchase, which goes under a new id.
TEST_F(CompraFormTest, APurchaseOfUnknownOutcomeIsOfferedByTheNextFormWhichStaysOpenForItsOwn) {
    service.on("GET", "/proveedores", Answer::json(test::paginaConRegistros({test::proveedorJson("p1", "Bebidas del Plata")})));
    service.on("GET", "/articulos", Answer::json(test::paginaConRegistros({test::articuloCompradoJson("a1", "Agua 500", 500)})));
    // This answer holds for each purchase sent until it is replaced further down, so the first
    // form's retry fails in the same way.
    service.on("POST", "/compras", Answer::json(502, {{"message", "Bad Gateway"}}));
    const auto compras = [&] { return service.requests("POST", "/compras"); };
    // The id is read from the body as sent, which tells a repeated purchase from a new one.
    const auto idDe = [](const test::RecordedRequest &r) { return OJson::parse(r.body).at("id"); };
    // The question is known by its object name, and dialog() is checked first because it is null
    // while none is open.
    const auto preguntaMostrada = [&] {
        return waitUntil([&] { return dialog() && dialog()->objectName() == QLatin1String("escrituraInciertaDialog"); });
    };

    auto *primero = open(new CompraFormScreen);
    elegirProveedor("beb");
    agregar("agua", "2", "5");
    click("registrar");
    // The message is the one for an unknown outcome, not the "No se pudo guardar" of a refusal.
    ASSERT_TRUE(waitForMessage(resultado_incierto::mensaje()));
    ASSERT_TRUE(waitUntil([&] { return !primero->guardando(); }));
    // Its own retry shows it too and sends it again as it went.
    click("registrar");
    ASSERT_TRUE(preguntaMostrada());
    clickShown(QStringLiteral("reenviar"));
    // The second request alone is not enough: the form has to finish saving as well before it is
    // replaced.
    ASSERT_TRUE(waitUntil([&] { return compras().size() == 2u && !primero->guardando(); }));
    EXPECT_EQ(compras().at(1).body, compras().at(0).body) << "its own retry keeps its id";

    // The first form is gone from here on, so the pending purchase has to be remembered outside it
    // for the next form to offer it.
    pages()->replaceAll(new QWidget);
    auto *segundo = open(new CompraFormScreen);
    elegirProveedor("beb");
    // A quantity of 3 instead of 2 tells the second form's purchase from the first one's in the
    // bodies checked below.
    agregar("agua", "3", "5");
    // The service recovers before the next press, so sending the old purchase again succeeds.
    service.on("POST", "/compras", Answer::json(201, test::compraJson()));
    click("registrar");
    ASSERT_TRUE(preguntaMostrada());
    test::grabToPng(dialog(), "compra_incierta_pregunta");
    clickShown(QStringLiteral("reenviar"));
    ASSERT_TRUE(waitForMessage("Se registró la operación anterior. Esta todavía no se guardó."));
    ASSERT_EQ(compras().size(), 3u);
    // The whole body is compared: it still has the first form's quantity of 2 and its id, and
    // nothing of what the second form holds.
    EXPECT_EQ(compras().at(2).body, compras().at(0).body) << "sent again as it went, under its id";
    EXPECT_EQ(top<CompraFormScreen>(), segundo);
    // The next press is made only after this save has ended, as a press during a save sends
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return !segundo->guardando(); }));

    // Nothing is pending any more, so this press asks no question and sends the form's own
    // purchase.
    click("registrar");
    ASSERT_TRUE(waitUntil([&] { return top<CompraFormScreen>() != segundo; })) << "the form closes";
    ASSERT_EQ(compras().size(), 4u);
    // A new id shows that this is a purchase of its own, and the quantity of 3 that the form kept
    // its lines while the older one was sent.
    EXPECT_NE(idDe(compras().at(3)), idDe(compras().at(0)));
    EXPECT_EQ(OJson::parse(compras().at(3).body).at("items").at(0).at("cantidad"), 3);
}
