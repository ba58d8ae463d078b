// A customer's detail against the scripted service: its data, figures, account and sales, each
// block failing on its own, the payment flow and the edit action.
#include "app/screens/clientes/clientes_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "sent_requests.h"
#include "plain_text_check.h"

#include "controllers/escrituras_inciertas.h"
#include "core/json/json_read.h"
#include "core/network/resultado_incierto.h"
#include "core/theme/palette.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/clientes/cliente_detail_vistas.h"
#include "screens/clientes/cliente_form_screen.h"
#include "screens/clientes/pago_cta_cte_dialog.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <QLabel>

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;

namespace cliente_detail_test {

// The fixture opens the detail page and reads its figure cards. A test sets the service's answers
// before it opens the page, because the page asks for its four blocks as it loads.
class ClienteDetailScreenTest : public test::ClientesPagesFixture {
protected:
    // Returns once the customer, account, figures and sales have all stopped loading. A block that
    // failed counts as stopped too, so the same helper serves the tests of errors. A timeout is
    // recorded with EXPECT, since a function that returns a value cannot use ASSERT, and the page
    // is still returned.
    ClienteDetailScreen *abrirDetalle(const char *id = "c1") {
        auto *page = open(new ClienteDetailScreen(QString::fromLatin1(id)));
        EXPECT_TRUE(test::waitUntil([&] {
            return !page->pagina()->cargando() && !page->seccionCuenta()->cargando() &&
                   !page->seccionEstadisticas()->cargando() && !page->seccionVentas()->cargando();
        }));
        return page;
    }
    // Joins the total and the count of each card in the fixed order day, month, year. The labels
    // are used directly, so call this only once the figures have loaded.
    QStringList tarjetas() const {
        QStringList out;
        for (const char *n : {"hoy", "mes", "anio"}) {
            auto *card = pages()->top()->findChild<QWidget *>(QString::fromLatin1(n));
            out << card->findChild<QLabel *>(QStringLiteral("total"))->text() + " " +
                       card->findChild<QLabel *>(QStringLiteral("cantidad"))->text();
        }
        return out;
    }
};

} // namespace cliente_detail_test

using cliente_detail_test::ClienteDetailScreenTest;

// Amounts travel as whole cents and are shown with two decimals, so every expected text below is
// the scripted number divided by 100.
TEST_F(ClienteDetailScreenTest, ShowsTheCustomerItsFiguresAccountAndSales) {
    OJson cliente = test::clienteJson();
    // Inactive, so that the "inactivo" label has a reason to be visible.
    cliente["activo"] = false;
    // A balance of 5000 over a limit of 4000, with two movements and two sales. The later sale
    // number comes first, and the page is expected to keep the order given.
    servirCliente("c1", cliente,
                  test::cuentaJson(5000, 4000,
                                   OJson::array({test::movimientoJson("m1", "venta", 7000),
                                                 test::movimientoJson("m2", "pago", -2000, nullptr, "Efectivo")})),
                  OJson::array({test::ventaClienteJson("v1", 12, 7000, "cuenta_corriente"),
                                test::ventaClienteJson("v0", 11, 2500, "efectivo", "anulada")}));
    auto *page = abrirDetalle();
    auto *datos = page->datos();
    EXPECT_EQ(datos->findChild<QLabel *>(QStringLiteral("nombre"))->text(), "Lucía Pérez");
    EXPECT_TRUE(datos->findChild<QLabel *>(QStringLiteral("inactivo"))->isVisible());
    EXPECT_EQ(datos->findChild<QLabel *>(QStringLiteral("condicionIva"))->text(), "Condición IVA: Monotributista");
    // The lines are compared as a whole list, so both order and presence count. The e-mail is null
    // in the record and therefore has no line, while a discount of 15 becomes "Descuento: 15%".
    EXPECT_EQ(datos->lineas(), QStringList({"DNI/CUIT: 27301112224", "Dirección: San Martín 1200",
                                            "Teléfono: 2615550101", "Zona: Centro", "Descuento: 15%"}));
    // The three cards come from estadisticasJson: 0 with 0 sales, 250000 with 1 and 1234550 with
    // 7. A count of one takes the singular "venta", and zero takes the plural.
    EXPECT_EQ(tarjetas(), QStringList({"$0.00 0 ventas", "$2500.00 1 venta", "$12345.50 7 ventas"}));
    EXPECT_EQ(textOf(QStringLiteral("saldo")), "Saldo: $50.00");
    EXPECT_EQ(textOf(QStringLiteral("limite")), "(límite $40.00)");
    EXPECT_EQ(page->cuenta()->movimientos()->filas().size(), 2u);
    // The second sale is below the fold: its row is made once scrolled into sight.
    for (QWidget *w = page->seccionVentas(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // The wait is needed because the row appears some time after the scroll, not within the call
    // that moves the bar. ASSERT stops the test here, since the next line indexes the second row.
    ASSERT_TRUE(test::waitUntil([&] { return test::filasDeLista(page->seccionVentas()).size() == 2; }));
    // Sale 11 has a total of 2500, shown as $25.00. Only the start of the row is fixed, so what
    // follows the amount is left open.
    EXPECT_TRUE(test::filasDeLista(page->seccionVentas()).at(1).startsWith("Venta #11 · $25.00"));
    test::grabToPng(pages()->window(), QStringLiteral("cliente_detalle"));
}

// A balance of zero or below is green. A debt is amber while it stays within the limit or when
// there is no limit, and red only once it passes the limit.
TEST_F(ClienteDetailScreenTest, TheBalanceIsColouredAgainstTheLimit) {
    struct Case {
        qint64 saldo;
        std::optional<qint64> limite;
        QColor color;
        QString limiteTexto; // empty: none shown
    };
    // The two cases around the edge matter most: 5000 against 5000 is still amber, and 5000
    // against 4000 is red. A negative balance is money in the customer's favour and stays green
    // even without a limit.
    const Case cases[] = {
        {0, 10000, palette::statusGreen, "(límite $100.00)"},
        {-300, std::nullopt, palette::statusGreen, {}},
        {5000, 10000, palette::statusAmber, "(límite $100.00)"},
        {5000, 5000, palette::statusAmber, "(límite $50.00)"},
        {5000, 4000, palette::statusRed, "(límite $40.00)"},
        {5000, std::nullopt, palette::statusAmber, {}},
    };
    // The view is tested alone, with no page or service. It has to be shown, because isVisible()
    // is false for a child of a hidden window. One view serves all the cases, so a limit label
    // left over from the previous case would be caught.
    CuentaCorrienteVista vista;
    vista.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saldo);
        // Without a limit an explicit null is passed. Leaving the argument out would fall back to
        // cuentaJson's default of 10000.
        const OJson json = test::cuentaJson(c.saldo, c.limite ? OJson(*c.limite) : OJson());
        // The scripted value is written out and parsed again, so the model reads it from text as
        // it would read an answer.
        vista.mostrar(ClienteCuentaCorrienteModel::fromJson(Json::parse(json.dump())));
        auto *saldo = vista.findChild<QLabel *>(QStringLiteral("saldo"));
        // QColor::name() gives the "#rrggbb" form, which is searched for inside the label's style
        // sheet. The sheet may hold other rules without breaking the check.
        EXPECT_TRUE(saldo->styleSheet().contains(c.color.name())) << saldo->styleSheet().toStdString();
        auto *limite = vista.findChild<QLabel *>(QStringLiteral("limite"));
        // A hidden label counts as an empty text, so one comparison covers both the wording and
        // whether a limit is shown at all.
        EXPECT_EQ(limite->isVisible() ? limite->text() : QString(), c.limiteTexto);
        EXPECT_TRUE(vista.findChild<QLabel *>(QStringLiteral("sinMovimientos"))->isVisible());
    }
}

// The first half fails two blocks while the customer and the account load. The second half fails
// the customer itself while everything else loads.
TEST_F(ClienteDetailScreenTest, EachBlockFailsOnItsOwnAndAFailedCustomerReplacesTheBody) {
    OJson cliente = test::clienteJson();
    // A discount of zero is expected to leave no line, unlike the 15 of the default record.
    cliente["porcentaje_descuento"] = 0;
    servirCliente("c1", cliente, test::cuentaJson(0));
    // Set after servirCliente, so that it takes the place of the good answer registered there for
    // the same path.
    service.on("GET", "/clientes/c1/estadisticas", Answer::json(500, {{"message", "Caído"}}));
    // A 200 whose body is a bare array instead of a page with "data". The block must report it as
    // an error and not take it for a customer without sales.
    service.on("GET", "/clientes/c1/ventas", Answer::json(OJson::array()));
    auto *page = abrirDetalle();
    EXPECT_TRUE(page->seccionEstadisticas()->mensaje().startsWith("Error al cargar estadísticas: "));
    EXPECT_TRUE(page->seccionVentas()->mensaje().startsWith("Error al cargar ventas: "));
    EXPECT_EQ(textOf(QStringLiteral("saldo")), "Saldo: $0.00");
    EXPECT_EQ(textOf(QStringLiteral("sinMovimientos")), "Todavía no tiene movimientos.");
    EXPECT_FALSE(page->datos()->lineas().join('|').contains("Descuento"));
    test::grabToPng(pages()->window(), QStringLiteral("cliente_detalle_bloques_fallidos"));

    servirCliente("c2", test::clienteJson("c2"), test::cuentaJson(0));
    // Only the customer's own request fails; the account, figures and sales of c2 still answer.
    service.on("GET", "/clientes/c2", Answer::json(404, {{"message", "No existe"}}));
    auto *otro = abrirDetalle("c2");
    EXPECT_TRUE(otro->pagina()->mensaje().startsWith("Error: ")) << otro->pagina()->mensaje().toStdString();
    // The sales did load, as the message for an empty list shows, and yet the section is not
    // visible, because the customer's error stands in place of the whole body.
    EXPECT_EQ(otro->seccionVentas()->mensaje(), "Todavía no tiene ventas.");
    EXPECT_FALSE(otro->seccionVentas()->isVisible());
}

// Covers the whole path of a payment: typed in the dialog, held in flight, recorded, and followed
// by a reload of the account alone.
TEST_F(ClienteDetailScreenTest, APaymentIsSentOnceReloadsOnlyTheAccountAndSaysSo) {
    servirCliente("c1", test::clienteJson(), test::cuentaJson(5000));
    auto *page = abrirDetalle();
    // The gate holds the service's answer until abrir() is called, which gives the test a stretch
    // of time in which the payment is surely still running.
    test::CompuertaPorTurnos pago;
    service.on("POST", "/clientes/c1/pagos", pago.retener(Answer::json({{"saldo", 2500}})));
    // Replaces the account's answer after the first load. The new balance of 2500 can reach the
    // screen only if the page asks for the account again.
    service.on("GET", "/clientes/c1/cuenta-corriente",
               Answer::json(test::cuentaJson(2500, 10000, OJson::array({test::movimientoJson("m9", "pago", -2500)}))));
    click(QStringLiteral("registrarPago"));
    ASSERT_TRUE(waitDialog<PagoCtaCteDialog>());
    // The dialog takes pesos and the body carries cents, so "25" is sent as 2500.
    type(QStringLiteral("monto"), QStringLiteral("25"));
    // The spaces around the note are there to be trimmed; the body below expects "a cuenta".
    type(QStringLiteral("nota"), QStringLiteral(" a cuenta "));
    test::grabToPng(pages()->window(), QStringLiteral("cliente_detalle_pago"));
    click(QStringLiteral("registrar"));
    ASSERT_TRUE(waitNoDialog());
    // While the payment runs, a second one cannot start.
    EXPECT_FALSE(shown<QAbstractButton>(QStringLiteral("registrarPago"))->isEnabled());
    // Calls the method directly, past the disabled button, to show that the method itself also
    // refuses to start while a payment is running.
    page->registrarPago();
    EXPECT_EQ(dialog(), nullptr);
    pago.abrir();
    ASSERT_TRUE(waitForMessage(QStringLiteral("Pago registrado")));
    EXPECT_TRUE(test::waitUntil([&] { return textOf(QStringLiteral("saldo")) == "Saldo: $25.00"; }));
    EXPECT_TRUE(shown<QAbstractButton>(QStringLiteral("registrarPago"))->isEnabled());

    const auto pagos = service.requests("POST", "/clientes/c1/pagos");
    ASSERT_EQ(pagos.size(), 1u);
    // The id differs on each run, so it is replaced by "*" before comparing. The rest is compared
    // as text, which also fixes the order of the fields.
    EXPECT_EQ(test::conIdComodin(pagos[0].body), R"({"id":"*","monto":2500,"forma_pago":"efectivo","nota":"a cuenta","device_id":"dev-1"})");
    // Two account requests are the first load and the reload after the payment. The figures and
    // the sales stay at one, so they were not asked for again.
    EXPECT_EQ(service.requests("GET", "/clientes/c1/cuenta-corriente").size(), 2u);
    EXPECT_EQ(service.requests("GET", "/clientes/c1/estadisticas").size(), 1u);
    EXPECT_EQ(service.requests("GET", "/clientes/c1/ventas").size(), 1u);
}

// A refused payment leaves nothing recorded, but the page still asks for the account again instead
// of relying on what it already shows.
TEST_F(ClienteDetailScreenTest, AFailedPaymentShowsTheServicesMessageAndReadsTheBalanceAgain) {
    servirCliente("c1", test::clienteJson(), test::cuentaJson(5000));
    abrirDetalle();
    service.on("POST", "/clientes/c1/pagos", Answer::json(422, {{"message", "La caja está cerrada."}}));
    click(QStringLiteral("registrarPago"));
    ASSERT_TRUE(waitDialog<PagoCtaCteDialog>());
    type(QStringLiteral("monto"), QStringLiteral("10"));
    click(QStringLiteral("registrar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("No se pudo registrar: La caja está cerrada.")));
    // The balance on screen is the service's, read again after the refusal.
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/clientes/c1/cuenta-corriente").size() == 2u; }));
    // The balance reads $50.00 before and after, so this alone would prove nothing; the count of
    // two requests above shows that it was read again.
    EXPECT_TRUE(test::waitUntil([&] { return textOf(QStringLiteral("saldo")) == "Saldo: $50.00"; }));
}

// Sent again from its page, a kept payment stays kept until an answer about the payment itself
// comes: the session and the permission are checked before it is looked at. A 2xx the client
// cannot read says it was recorded.
TEST_F(ClienteDetailScreenTest, AKeptPaymentSentAgainStaysKeptUntilAnAnswerAboutItComes) {
    servirCliente("c1", test::clienteJson(), test::cuentaJson(5000));
    abrirDetalle();
    const auto pagos = [&] { return service.requests("POST", "/clientes/c1/pagos"); };
    // Reads the kept payments from the guard in the container, not from the page, so the check
    // does not depend on what is drawn.
    const auto guardados = [&] { return container().read(escrituras_inciertas::guardaProvider)->todas(); };
    // True when the payment button is on screen and enabled, which means no payment is running.
    // The button may be missing for a moment, hence the null check.
    const auto libre = [&] {
        auto *boton = shown<QAbstractButton>(QStringLiteral("registrarPago"));
        return boton && boton->isEnabled();
    };
    // A 503 does not tell whether the payment was recorded. It is therefore kept, and the message
    // is the one for an uncertain result, not the service's "x".
    service.on("POST", "/clientes/c1/pagos", Answer::json(503, {{"message", "x"}}));
    click(QStringLiteral("registrarPago"));
    ASSERT_TRUE(waitDialog<PagoCtaCteDialog>());
    type(QStringLiteral("monto"), QStringLiteral("10"));
    click(QStringLiteral("registrar"));
    ASSERT_TRUE(waitForMessage(resultado_incierto::mensaje()));
    ASSERT_TRUE(test::waitUntil(libre));
    ASSERT_EQ(guardados().size(), 1u);

    // The order matters: 401, 403 and 429 leave the payment kept, so the next case finds it again,
    // and 201 comes last because it clears it. The 429 shows the uncertain message, while 401 and
    // 403 show the service's own words.
    const struct {
        const char *nombre;
        Answer respuesta;
        bool guardado;
        QString mensaje;
    } casos[] = {
        {"401", Answer::json(401, {{"message", "Unauthenticated."}}), true, QStringLiteral("No se pudo registrar: Unauthenticated.")},
        {"403", Answer::json(403, {{"message", "Sin permiso."}}), true, QStringLiteral("No se pudo registrar: Sin permiso.")},
        {"429", Answer::json(429, {{"message", "Too Many Attempts."}}), true, resultado_incierto::mensaje()},
        {"201", Answer::json(201, {{"saldo", 4000}}), false, QStringLiteral("Pago registrado")},
    };
    // Starts at 1 because the payment answered with 503 has already been sent once.
    size_t enviados = 1;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        service.on("POST", "/clientes/c1/pagos", c.respuesta);
        click(QStringLiteral("registrarPago"));
        // While a payment is kept, the button leads to the dialog about that payment and not to
        // the form for a new one.
        ASSERT_TRUE(test::waitUntil([&] {
            return dialog() && dialog()->objectName() == QLatin1String("escrituraInciertaDialog");
        })) << "the kept payment is offered first";
        clickShown(QStringLiteral("reenviar"));
        // Waits for the request and also for the button to be enabled again; otherwise the next
        // case could press a button that is still disabled.
        ASSERT_TRUE(test::waitUntil([&] { return pagos().size() == enviados + 1 && libre(); }));
        ++enviados;
        ASSERT_TRUE(waitForMessage(c.mensaje));
        EXPECT_EQ(guardados().size(), c.guardado ? 1u : 0u);
        // Compared with the very first body and without replacing the id, so a resend under a new
        // id would fail here.
        EXPECT_EQ(pagos().back().body, pagos().front().body) << "sent again as it went, under its id";
    }

    // A new payment answered 201 with a body that cannot be read: recorded, and said so.
    service.on("POST", "/clientes/c1/pagos", Answer::text(201, "<html>ok</html>", "text/html"));
    // Nothing is kept after the 201, so the button opens the ordinary payment dialog again.
    click(QStringLiteral("registrarPago"));
    ASSERT_TRUE(waitDialog<PagoCtaCteDialog>());
    type(QStringLiteral("monto"), QStringLiteral("5"));
    click(QStringLiteral("registrar"));
    ASSERT_TRUE(waitForMessage(resultado_incierto::mensajeDeRegistrada()));
    // A payment known to be recorded must not be kept, or it would be offered for sending a second
    // time.
    EXPECT_TRUE(guardados().empty());
    test::grabToPng(pages()->window(), QStringLiteral("cliente_pago_registrado_sin_leer"));
}

// Until the account arrives the debt is taken as zero, so no amount can be paid, however small.
TEST_F(ClienteDetailScreenTest, BeforeTheAccountLoadsThePaymentDialogOffersABalanceOfZero) {
    servirCliente("c1", test::clienteJson(), test::cuentaJson(5000));
    test::CompuertaPorTurnos cuenta;
    service.on("GET", "/clientes/c1/cuenta-corriente", cuenta.retener(Answer::json(test::cuentaJson(5000))));
    // Opened directly because abrirDetalle waits for the account to finish loading, and here the
    // gate is holding it.
    auto *page = open(new ClienteDetailScreen(QStringLiteral("c1")));
    ASSERT_TRUE(waitShown(QStringLiteral("registrarPago")));
    ASSERT_TRUE(page->seccionCuenta()->cargando());
    click(QStringLiteral("registrarPago"));
    ASSERT_TRUE(waitDialog<PagoCtaCteDialog>());
    // One cent, written with a decimal comma, is the smallest amount above zero. It is refused
    // against a balance of zero, although the service's balance is 5000.
    type(QStringLiteral("monto"), QStringLiteral("0,01"));
    click(QStringLiteral("registrar"));
    EXPECT_EQ(dialog<PagoCtaCteDialog>()->error(), "El monto no puede superar el saldo adeudado.");
    click(QStringLiteral("cancelar"));
    ASSERT_TRUE(waitNoDialog());
    // Lets the held answer through, so the account finishes loading before the test ends.
    cuenta.abrir();
    EXPECT_TRUE(test::waitUntil([&] { return !page->seccionCuenta()->cargando(); }));
}

// Each action depends on its own permission: changing customers shows the edit button, and
// updating the register shows the payment button.
TEST_F(ClienteDetailScreenTest, EditingAndPaymentsFollowThePermissions) {
    using namespace permission_keys;
    struct Case {
        const char *name;
        std::optional<UserModel> user;
        bool editar, pagar;
    };
    const Case cases[] = {
        {"cashier", test::cajeroDeCaja({actualizarCaja}), false, true},
        {"editor", test::cajeroDeCaja({modificarClientes}), true, false},
        {"admin", test::administradorDeCaja(), true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The user is set before the container is rebuilt, then the answers are scripted, and only
        // then is the page opened, so each case runs entirely under its own user.
        usuario = c.user;
        resetContainer();
        servirCliente("c1", test::clienteJson(), test::cuentaJson(0));
        pages()->replaceAll(new ClienteDetailScreen(QStringLiteral("c1")));
        pages()->window()->show();
        // Waits for the balance to be on screen first. Otherwise a missing button could merely
        // mean that the page was not drawn yet.
        ASSERT_TRUE(waitShown(QStringLiteral("saldo")));
        EXPECT_EQ(shown(QStringLiteral("editar")) != nullptr, c.editar);
        EXPECT_EQ(shown(QStringLiteral("registrarPago")) != nullptr, c.pagar);
    }
    // Relies on the admin being the last case, since that user's page is still open and has the
    // edit button.
    click(QStringLiteral("editar"));
    ASSERT_TRUE(waitForTop<ClienteFormScreen>());
    EXPECT_EQ(shown<AppTextField>(QStringLiteral("nombre"))->text(), "Lucía Pérez");
}

// The markup goes into the name, the zone, the movement's user and its note. It must appear letter
// for letter, and no widget may render it as rich text.
TEST_F(ClienteDetailScreenTest, OutsideTextIsShownAsTyped) {
    const std::string marca = test::markup.toStdString();
    OJson cliente = test::clienteJson("c1", "Lucía " + marca);
    cliente["zona"] = "Zona " + marca;
    servirCliente("c1", cliente,
                  test::cuentaJson(100, 10000, OJson::array({test::movimientoJson("m1", "pago", -100, {{"name", marca}}, marca)})),
                  OJson::array({test::ventaClienteJson("v1", 1, 100, "efectivo")}));
    abrirDetalle();
    EXPECT_TRUE(test::showsText(pages()->window(), test::markup));
    EXPECT_EQ(test::richTextRendered(pages()->window()), QStringList());
}
