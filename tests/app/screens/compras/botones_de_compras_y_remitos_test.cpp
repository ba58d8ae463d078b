// Writing buttons of a supplier's account, a purchase and a delivery note pressed twice while
// their request runs.
#include "app/screens/compras/compras_pages_fixture.h"
#include "app/screens/dos_pulsaciones.h"

#include "screens/clientes/pago_cta_cte_dialog.h"
#include "screens/compras/compra_detail_screen.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/ventas/anular_venta_dialog.h"
#include "screens/ventas/venta_detail_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <functional>

using test::Answer;
using test::OJson;

namespace botones_de_compras_y_remitos_test {

// The figures agree with each other, 2 x 150000 = 300000 cents, and the note is in force, so the
// same record serves both the void and the conversion.
OJson remitoVigente() {
    return {{"id", "r1"},
            {"numero", 7},
            {"total", 300000},
            {"created_at", "2025-03-05T12:07:00Z"},
            {"estado", "vigente"},
            {"cliente", {{"nombre", "Ana Gómez"}}},
            {"items", {{{"articulo", {{"descripcion", "Barra"}}}, {"cantidad", 2}, {"precio_unitario", 150000},
                        {"subtotal", 300000}}}}};
}

// The set-up answers the reads that the screens make on opening, pulsaciones() describes each
// button and how to reach its request, and the shared base presses it twice while the answer is
// held.
class BotonesDeComprasYRemitosTest : public test::ConDosPulsaciones<test::ComprasPagesFixture> {
protected:
    void SetUp() override {
        ConDosPulsaciones::SetUp();
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
        service.on("GET", "/proveedores/p1", Answer::json(test::proveedorJson("p1", "Bebidas del Plata")));
        // The balance is 125000 cents, exactly the $1250 paid later, so the payment dialog accepts
        // it.
        service.on("GET", "/proveedores/p1/cuenta-corriente",
                   Answer::json({{"saldo", 125000}, {"movimientos", test::paginaConRegistros(OJson::array())}}));
        service.on("GET", "/proveedores/p1/compras", Answer::json(test::paginaConRegistros(OJson::array())));
        service.on("GET", "/compras/c1", Answer::json(test::compraJson()));
        service.on("GET", "/remitos/r1", Answer::json(remitoVigente()));
        // Converting the note opens the screen of sale v9, and these two answers let it load.
        service.on("GET", "/ventas/v9", Answer::json(test::ventaJsonDeRemito()));
        service.on("GET", "/ventas/v9/notas-credito", Answer::json(OJson::array()));
    }
    // Gives the reason of the void dialog open over the page and confirms it.
    void anularConMotivo() {
        clickShown(QStringLiteral("anular"));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(waitDialog<AnularVentaDialog>());
        typeShown(QStringLiteral("motivo"), QStringLiteral("Cargada dos veces"));
        // The button is looked for inside the dialog because the page beneath has one with the
        // same name, "anular".
        confirmarEnDialogo("anular");
    }

    // Each entry gives a label, the screen to open, the request expected with its answer, the
    // steps that send it and the page's button. The last value is an extra condition for the end,
    // left empty where there is none. The steps capture this fixture, so the entries must not
    // outlive it.
    std::vector<test::Pulsacion> pulsaciones() {
        // The voids are answered with a refusal, so the purchase and the note stay as they were
        // and their screens keep the button.
        const Answer rechazo = Answer::json(422, {{"message", "No se puede."}});
        return {
            {"supplier payment", [] { return new ProveedorDetailScreen(QStringLiteral("p1")); }, "POST",
             "/proveedores/p1/pagos", Answer::json(201, {{"saldo", 0}}),
             [this] {
                 // The payment is checked against the balance: it is read first.
                 ASSERT_TRUE(test::waitUntil([&] { return shown<QLabel>(QStringLiteral("saldo")) != nullptr; }));
                 clickShown(QStringLiteral("registrarPago"));
                 ASSERT_TRUE(waitDialog<PagoCtaCteDialog>());
                 // 1250 is read as 125000 cents; a payment equal to the balance is allowed, one
                 // cent more would be refused and nothing would be sent.
                 typeShown(QStringLiteral("monto"), QStringLiteral("1250"));
                 clickShown(QStringLiteral("registrar"));
             },
             "registrarPago", {}},
            {"purchase void refused", [] { return new CompraDetailScreen(QStringLiteral("c1")); }, "POST",
             "/compras/c1/anular", rechazo, [this] { anularConMotivo(); }, "anular", {}},
            {"delivery note void refused", [] { return new RemitoDetailScreen(QStringLiteral("r1")); }, "POST",
             "/remitos/r1/anular", rechazo, [this] { anularConMotivo(); }, "anular", {}},
            {"delivery note converted", [] { return new RemitoDetailScreen(QStringLiteral("r1")); }, "POST",
             "/remitos/r1/convertir-venta", Answer::json(201, test::ventaJsonDeRemito()),
             [this] {
                 // The page's button only asks: the request goes out after "confirmar" in the
                 // dialog, so the dialog has to be up first.
                 clickShown(QStringLiteral("convertir"));
                 ASSERT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
                 confirmarEnDialogo("confirmar");
             },
             "convertir", [this] { return top<VentaDetailScreen>() != nullptr; }},
        };
    }
};

} // namespace botones_de_compras_y_remitos_test

using namespace botones_de_compras_y_remitos_test;

TEST_F(BotonesDeComprasYRemitosTest, TwoPressesWhileTheAnswerIsHeldSendOneRequest) {
    // All the entries run in one test and share the fixture and its answers, which is why each
    // uses its own path for writing.
    dosPulsacionesDeCada(pulsaciones());
}
