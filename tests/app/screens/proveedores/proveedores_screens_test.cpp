// The "Proveedores" section: the list with its search, the supplier form and the detail with
// its account, payment and purchases.
#include "sent_requests.h"
#include "screens/compras/compra_detail_screen.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/proveedores/proveedor_form_screen.h"
#include "screens/proveedores/proveedores_list_screen.h"

#include "app/screens/compras/compras_pages_fixture.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/primary_button.h"
#include "plain_text_check.h"
#include "screens/clientes/pago_cta_cte_dialog.h"

#include <QPushButton>

using test::Answer;
using test::OJson;
using test::waitUntil;

namespace proveedores_screens_test {

// Checks the supplier pages through what they show and the exact requests they send, with the
// scripted service standing behind them. The two JSON builders supply the account and its
// movements, while the suppliers and purchases come from shared builders. The detail loads its
// header, account and purchases from three separate addresses, so its tests script all three and
// wait for each part on its own. Tests that expect a list or an account to be read again either
// note the request count beforehand or queue a second, different answer. The payment test holds
// the service's answer back to look at the page while the payment is running.
OJson cuentaDeProveedorJson(qint64 saldo, OJson movimientos = OJson::array()) {
    return {{"saldo", saldo}, {"movimientos", test::paginaConRegistros(movimientos)}};
}

// Amounts are in cents and carry their sign: a purchase is positive and raises the debt, a payment
// is negative and lowers it. The note may be null.
OJson movimientoDeProveedorJson(const char *id, const char *tipo, qint64 monto, OJson nota = nullptr) {
    return {{"id", id}, {"tipo", tipo}, {"monto", monto}, {"created_at", "2025-03-05T12:07:00Z"},
            {"usuario", {{"name", "Ana"}}}, {"nota", nota}};
}

} // namespace proveedores_screens_test

using namespace proveedores_screens_test;

class ProveedoresScreensTest : public test::ComprasPagesFixture {
protected:
    // Opens the detail of p1 and waits until its three parts are shown.
    ProveedorDetailScreen *abrirDetalle() {
        auto *d = open(new ProveedorDetailScreen(QStringLiteral("p1")));
        // The parts arrive independently and in no fixed order, so all three are waited for. The
        // service must have at least one purchase to give, since an empty list never shows a
        // "compra" tile and the wait would fail.
        EXPECT_TRUE(waitUntil([&] {
            return !textos(d, "encabezado").isEmpty() && !textos(d, "saldo").isEmpty() &&
                   !d->findChildren<ListTile *>("compra").isEmpty();
        }));
        return d;
    }
};

TEST_F(ProveedoresScreensTest, TheListSearchesAsTypedAndKeepsItsSearchWhenOpenedAgain) {
    // One handler serves both forms of the request: with a search it gives one supplier, without
    // it three. The number of rows therefore tells whether the list is filtered.
    service.on("GET", "/proveedores", [](const test::RecordedRequest &r) {
        if (r.target.find("search=") != std::string::npos)
            return Answer::json(test::paginaConRegistros({test::proveedorJson("p1", "Bebidas del Plata", "30-69123456-7")}));
        // The last value is "activo". Only an explicit false marks a supplier as inactive; the
        // null of the third one counts as active, so a single "Inactivo" is expected below.
        return Answer::json(test::paginaConRegistros({test::proveedorJson("p1", "Bebidas del Plata", "30-69123456-7", "1144445555"),
                                            test::proveedorJson("p2", "Limpieza Total", nullptr, nullptr, false),
                                            test::proveedorJson("p3", "Sin activo", nullptr, nullptr, nullptr)}));
    });
    // A plain page below the list, so that the list can be popped later without emptying the
    // stack.
    nav->push(new QWidget);
    auto *lista = open(new ProveedoresListScreen);
    ASSERT_TRUE(settledList(lista->lista()));
    EXPECT_EQ(filas(lista->lista()), (QStringList{"Bebidas del Plata | 30-69123456-7 · 1144445555", "Limpieza Total | ",
                                                  "Sin activo | "}));
    EXPECT_EQ(textos(lista, "inactivo"), QStringList{"Inactivo"});
    EXPECT_TRUE(button("nuevoProveedor"));
    EXPECT_TRUE(test::richTextRendered(nav.get()).isEmpty());
    test::grabToPng(nav.get(), "proveedores_list");

    // Each key is its own turn of the event loop, as when a person types.
    auto *campo = child<AppTextField>("buscarProveedor")->lineEdit();
    QTest::keyClick(campo, 'b');
    test::processEvents();
    QTest::keyClick(campo, 'e');
    const auto buscados = [&] {
        QStringList out;
        for (const auto &r : service.requests("GET", "/proveedores")) out << QString::fromStdString(r.target);
        return out;
    };
    // Waits for both the request and the single row: the row alone could come from the search for
    // "b", which gets the same answer.
    EXPECT_TRUE(waitUntil([&] { return lista->lista()->filas().size() == 1 && buscados().contains("/proveedores?search=be"); }));
    // One request per text, with no delay; the search for "b" may be dropped when "be" follows
    // it before it left, or reach the service after it (a busy machine).
    QStringList enviados = buscados();
    // Sorted because the requests may reach the service in either order; only which texts were
    // asked for matters.
    enviados.sort();
    EXPECT_TRUE(enviados == (QStringList{"/proveedores", "/proveedores?search=b", "/proveedores?search=be"}) ||
                enviados == (QStringList{"/proveedores", "/proveedores?search=be"}))
        << enviados.join(", ").toStdString();

    nav->pop();
    // This is a new page object, so the search text must come from state that outlives the page.
    lista = open(new ProveedoresListScreen);
    EXPECT_EQ(lista->busqueda()->text(), "be") << "the field shows the search the list is filtered by";
    // Read without waiting: the filtered row is there at once, where an unfiltered list would have
    // three.
    EXPECT_EQ(lista->lista()->filas().size(), 1u);

    firmarComo(test::user(QStringLiteral("Caja"), {"cajero"}, {"Cajero"}, {"ingresar_ventas"}));
    service.on("GET", "/proveedores", Answer::json(test::paginaConRegistros(OJson::array())));
    lista = open(new ProveedoresListScreen);
    ASSERT_TRUE(settledList(lista->lista()));
    EXPECT_EQ(lista->lista()->mensaje(), "No se encontraron proveedores");
    EXPECT_FALSE(button("nuevoProveedor"));
}

TEST_F(ProveedoresScreensTest, TheFormSendsOnlyWhatIsFilledForANewSupplierAndClearsEmptiedFieldsOnEdit) {
    service.on("GET", "/proveedores", Answer::json(test::paginaConRegistros(OJson::array())));
    service.on("POST", "/proveedores", Answer::json(201, test::proveedorJson("p9", "Nuevo")));
    auto *lista = open(new ProveedoresListScreen);
    ASSERT_TRUE(settledList(lista->lista()));
    click("nuevoProveedor");
    ASSERT_TRUE(waitForTop<ProveedorFormScreen>());
    // A new supplier has no switch for being active; it appears only when editing.
    EXPECT_FALSE(shown("activo"));
    // Blanks alone count as no name, so the form refuses before sending anything.
    type("nombre", "   ");
    click("guardar");
    EXPECT_TRUE(waitForMessage("El nombre es obligatorio"));
    EXPECT_EQ(pedidos("POST", "/proveedores"), 0u);
    type("nombre", "  Nuevo SA ");
    type("telefono", " 11 4444 ");
    // Counted before saving, so that a reload caused by the save can be told from the first load.
    const size_t listas = pedidos("GET", "/proveedores");
    click("guardar");
    ASSERT_TRUE(waitForTop<ProveedoresListScreen>());
    // Values are trimmed and fields left empty are not sent at all, unlike in the edit further
    // down.
    EXPECT_EQ(service.requests("POST", "/proveedores").at(0).body, R"({"nombre":"Nuevo SA","telefono":"11 4444"})");
    EXPECT_TRUE(waitUntil([&] { return pedidos("GET", "/proveedores") > listas; })) << "the list is read again";

    // An edit sends every field, emptied ones as null, and "activo".
    ProveedorModel p = ProveedorModel::fromJson(Json::parse(
        test::proveedorJson("p/1", "Bebidas del Plata", "30-69123456-7", "1144445555").dump()));
    // The refusal keeps the form open. The message expected below names the status code and does
    // not repeat the text of this body.
    service.on("PUT", "/proveedores/p/1", Answer::json(422, {{"message", "El CUIT ya existe."}}));
    auto *form = open(new ProveedorFormScreen(p));
    test::grabToPng(nav.get(), "proveedor_form");
    // Emptying a field that had a value must send null; leaving it out of the body would not tell
    // the service to clear it.
    type("cuit", "");
    // The supplier starts as active, so one click turns the switch off and the body carries false.
    QTest::mouseClick(child<Interruptor>("activo"), Qt::LeftButton);
    click("guardar");
    ASSERT_TRUE(waitForMessage("Error al guardar: Error del servidor (422)"));
    // Compared as text, so the order of the fields counts as well as their values.
    EXPECT_EQ(service.requests("PUT", "/proveedores/p/1").at(0).body,
              R"({"nombre":"Bebidas del Plata","cuit":null,"contacto":null,"direccion":null,"telefono":"1144445555",)"
              R"("email":null,"activo":false})");
    EXPECT_EQ(top<ProveedorFormScreen>(), form) << "a failed save keeps the form";
    // The saving state must end after a failure too, or the form could not be sent again.
    EXPECT_TRUE(waitUntil([&] { return !form->guardando(); }));
}

TEST_F(ProveedoresScreensTest, TheDetailShowsAccountAndPurchasesAndAPaymentIsSentOnceAndReadsTheAccountAgain) {
    // The supplier is inactive on purpose: the page still shows its account and takes a payment.
    service.on("GET", "/proveedores/p1", Answer::json(test::proveedorJson("p1", "Bebidas del Plata", "30-69123456-7",
                                                                          "1144445555", false)));
    // The first answer is for opening the page and the second for the reading after the payment.
    // The first balance agrees with its movements: 150000 - 25000 = 125000 cents, shown as
    // $1250.00.
    service.on("GET", "/proveedores/p1/cuenta-corriente",
               std::vector<Answer>{Answer::json(cuentaDeProveedorJson(125000, {movimientoDeProveedorJson("m2", "pago", -25000, "Transferencia"),
                                                                    movimientoDeProveedorJson("m1", "compra", 150000)})),
                                   Answer::json(cuentaDeProveedorJson(0, OJson::array()))});
    service.on("GET", "/proveedores/p1/compras", Answer::json(test::paginaConRegistros({test::compraJson()})));
    // Holds the payment's answer until the gate opens, so the disabled button can be observed
    // without depending on timing.
    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/proveedores/p1/pagos", [&](const test::RecordedRequest &) {
        compuerta.esperar();
        return Answer::json(201, {{"saldo", 0}});
    });
    fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    auto *detalle = abrirDetalle();
    EXPECT_EQ(textos(detalle, "chipInactivo"), QStringList{"Inactivo"});
    EXPECT_EQ(textos(detalle, "dato"), (QStringList{"CUIT: 30-69123456-7", "Teléfono: 1144445555"}));
    EXPECT_EQ(textos(detalle, "saldo"), QStringList{"Saldo: $1250.00"});
    EXPECT_TRUE(detalle->findChild<QLabel *>("saldo")->styleSheet().contains("#e8a23c")) << "a debt is amber";
    EXPECT_EQ(detalle->findChildren<QWidget *>("movimiento").size(), 2);
    EXPECT_EQ(detalle->findChildren<ListTile *>("compra").size(), 1);
    EXPECT_TRUE(test::richTextRendered(nav.get()).isEmpty());
    test::grabToPng(nav.get(), "proveedor_detail");

    click("registrarPago");
    ASSERT_TRUE(waitDialog<PagoCtaCteDialog>());
    // The amount is typed in whole units and sent in cents: 1250 becomes 125000 in the body below.
    typeShown("monto", "1250");
    clickShown("registrar");
    ASSERT_TRUE(waitUntil([&] { return pedidos("POST", "/proveedores/p1/pagos") == 1; }));
    // The request reaching the service and the page's own flag are waited for separately before
    // looking at the button.
    EXPECT_TRUE(waitUntil([&] { return detalle->pagando(); }));
    EXPECT_FALSE(button("registrarPago")->isEnabled()) << "no second payment while the first runs";
    compuerta.abrir();
    ASSERT_TRUE(waitForMessage("Pago registrado"));
    EXPECT_EQ(test::conIdComodin(service.requests("POST", "/proveedores/p1/pagos").at(0).body),
              R"({"id":"*","monto":125000,"forma_pago":"efectivo","nota":null,"device_id":"dev-1"})");
    // The zero comes from reading the account again, and the empty movements below arrive in that
    // same answer.
    EXPECT_TRUE(waitUntil([&] { return textos(detalle, "saldo") == QStringList{"Saldo: $0.00"}; }));
    EXPECT_TRUE(detalle->findChild<QLabel *>("saldo")->styleSheet().contains("#1e9e6f"));
    EXPECT_EQ(textos(detalle, "sinMovimientos"), QStringList{"Todavía no tiene movimientos."});
    // The button comes back once the payment is over, even with nothing owed.
    EXPECT_TRUE(button("registrarPago")->isEnabled());

    QTest::mouseClick(detalle->findChild<ListTile *>("compra"), Qt::LeftButton);
    service.on("GET", "/compras/c1", Answer::json(test::compraJson()));
    EXPECT_TRUE(waitForTop<CompraDetailScreen>());
}

TEST_F(ProveedoresScreensTest, EachPartOfTheDetailShowsItsOwnFailure) {
    service.on("GET", "/proveedores/p1", Answer::json(test::proveedorJson("p1", "Bebidas del Plata")));
    // Only the account fails. The purchases must still load and show their own empty text, so one
    // failure does not take over the whole page.
    service.on("GET", "/proveedores/p1/cuenta-corriente", Answer::json(500, {{"message", "x"}}));
    service.on("GET", "/proveedores/p1/compras", Answer::json(test::paginaConRegistros(OJson::array())));
    // Opened directly and not through abrirDetalle, whose wait needs a balance and a purchase that
    // never appear here.
    auto *detalle = open(new ProveedorDetailScreen(QStringLiteral("p1")));
    EXPECT_TRUE(waitUntil([&] { return !textos(detalle, "errorCuenta").isEmpty(); }));
    EXPECT_TRUE(textos(detalle, "errorCuenta").value(0).startsWith("Error al cargar cuenta corriente: "));
    EXPECT_TRUE(waitUntil([&] { return textos(detalle, "sinCompras") == QStringList{"Todavía no tiene compras."}; }));
    EXPECT_TRUE(textos(detalle, "chipInactivo").isEmpty());
}
