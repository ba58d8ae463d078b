// Writing buttons of the register and of a customer's account pressed twice while their
// request runs.
#include "app/screens/clientes/clientes_pages_fixture.h"
#include "app/screens/dos_pulsaciones.h"

#include "screens/caja/caja_screen.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/clientes/pago_cta_cte_dialog.h"

#include <gtest/gtest.h>

#include <functional>

using test::Answer;
using test::OJson;

namespace botones_de_caja_y_cuenta_test {

// Describes, as a table of cases, the buttons that pay into a customer's account and open, move or
// close the register, and has each pressed twice while its request is held. A case gives the page
// to build, the request expected with its answer, the steps that lead to the sending press, the
// page's button that starts them and, for the accepted opening, a check of the outcome. The single
// test serves the customer and hands the table to the base fixture, which does the pressing.
class BotonesDeCajaYCuentaTest : public test::ConDosPulsaciones<test::ClientesPagesFixture> {
protected:

    // The register page, with the register read closed or open.
    std::function<QWidget *()> caja(Answer actual) {
        // The answer is registered when the page is built, not when the table is: several cases
        // share this route, and each needs its own answer in place before its page reads the
        // register.
        return [this, actual] {
            service.on("GET", "/caja/actual", actual);
            return new CajaScreen;
        };
    }
    // A 404 on this read is how the service says that no register is open.
    std::function<QWidget *()> cajaCerrada() { return caja(Answer::json(404, test::sinCajaJson())); }
    std::function<QWidget *()> cajaAbierta() { return caja(Answer::json(test::cajaAbiertaJson())); }

    std::vector<test::Pulsacion> pulsaciones() {
        const Answer rechazo = Answer::json(422, {{"message", "No se puede."}});
        // Shared by the accepted and the refused payment. It returns nothing, as the ASSERT macros
        // inside require.
        const auto pagoDeCliente = [this] {
            // The payment is checked against the balance: it is read first.
            ASSERT_TRUE(test::waitUntil([&] { return textOf(QStringLiteral("saldo")).startsWith(QStringLiteral("Saldo")); }));
            clickShown(QStringLiteral("registrarPago"));
            ASSERT_TRUE(waitDialog<PagoCtaCteDialog>());
            // 25 is 2500 in the service's hundredths: within the balance of 5000 served by the
            // test, and leaving the 2500 that the accepted answer carries.
            typeShown(QStringLiteral("monto"), QStringLiteral("25"));
            clickShown(QStringLiteral("registrar"));
        };
        // The register is opened after the refused opening: the page keeps what it read.
        return {
            {"customer payment", [] { return new ClienteDetailScreen(QStringLiteral("c1")); }, "POST",
             "/clientes/c1/pagos", Answer::json({{"saldo", 2500}}), pagoDeCliente, "registrarPago", {}},
            {"customer payment refused", [] { return new ClienteDetailScreen(QStringLiteral("c1")); }, "POST",
             "/clientes/c1/pagos", rechazo, pagoDeCliente, "registrarPago", {}},
            {"register opening refused",
             cajaCerrada(),
             "POST", "/caja/abrir", rechazo,
             [this] {
                 clickShown(QStringLiteral("abrirCaja"));
                 typeShown(QStringLiteral("montoInicial"), QStringLiteral("100"));
                 clickShown(QStringLiteral("abrir"));
             },
             "abrirCaja", {}},
            {"open the register",
             cajaCerrada(),
             "POST", "/caja/abrir", Answer::json(test::cajaAbiertaJson("c2")),
             [this] {
                 clickShown(QStringLiteral("abrirCaja"));
                 typeShown(QStringLiteral("montoInicial"), QStringLiteral("100"));
                 // Changed after the page has read a closed register and before the sending press,
                 // so a read that follows the opening finds it open. Set any earlier, the page
                 // could start with an open register and have no opening to offer; left out, a
                 // later read would still answer 404.
                 service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson("c2")));
                 clickShown(QStringLiteral("abrir"));
             },
             "abrirCaja", [this] { return shown(QStringLiteral("resumenCard")) != nullptr; }},
            {"register movement refused",
             cajaAbierta(),
             "POST", "/caja/movimiento", rechazo,
             [this] {
                 clickShown(QStringLiteral("registrarMovimiento"));
                 // Amount and reason are both filled in before confirming, so that the press leads
                 // to a request for the service to refuse.
                 typeShown(QStringLiteral("monto"), QStringLiteral("10"));
                 typeShown(QStringLiteral("motivo"), QStringLiteral("Cambio"));
                 clickShown(QStringLiteral("confirmar"));
             },
             "registrarMovimiento", {}},
            {"register close refused",
             cajaAbierta(),
             "POST", "/caja/cerrar", rechazo,
             [this] {
                 clickShown(QStringLiteral("cerrarCaja"));
                 typeShown(QStringLiteral("montoFinal"), QStringLiteral("1000"));
                 clickShown(QStringLiteral("cerrar"));
             },
             "cerrarCaja", {}},
        };
    }
};

} // namespace botones_de_caja_y_cuenta_test

using namespace botones_de_caja_y_cuenta_test;

TEST_F(BotonesDeCajaYCuentaTest, TwoPressesWhileTheAnswerIsHeldSendOneRequest) {
    // Served before any case runs, since both payment cases read this customer and wait for the
    // balance to show.
    servirCliente("c1", test::clienteJson(), test::cuentaJson(5000));
    dosPulsacionesDeCada(pulsaciones());
}
