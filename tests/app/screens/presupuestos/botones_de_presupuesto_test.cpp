// A quote's writing buttons pressed twice while their request runs.
#include "app/screens/compras/compras_pages_fixture.h"
#include "app/screens/dos_pulsaciones.h"
#include "app/screens/presupuestos/cotizacion_json.h"

#include "screens/presupuestos/convertir_venta_dialog.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/ventas/anular_venta_dialog.h"

#include <gtest/gtest.h>

using test::Answer;
using test::OJson;

namespace botones_de_presupuesto_test {

// Supplies the table of presses; dosPulsacionesDeCada, from the base, goes through it.
class BotonesDePresupuestoTest : public test::ConDosPulsaciones<test::ComprasPagesFixture> {
protected:
    // The base set-up runs first, and the device id and the quote are added on top of it.
    void SetUp() override {
        ConDosPulsaciones::SetUp();
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
        service.on("GET", "/presupuestos/p1", Answer::json(test::cotizacionJson()));
    }

    // Each row gives a title, the page to open, the method and path of the request, its answer,
    // the steps that lead to the press, and the button's name. The paths must use p1, the quote
    // that abrir opens. In the WhatsApp row the second address carries the first one
    // percent-encoded.
    std::vector<test::Pulsacion> pulsaciones() {
        const Answer rechazo = Answer::json(422, {{"message", "No se puede."}});
        const auto abrir = [] { return new PresupuestoDetailScreen(QStringLiteral("p1")); };
        return {
            {"quote void refused", abrir, "POST", "/presupuestos/p1/anular", rechazo,
             [this] {
                 // The void asks for a reason, so the dialog is filled in before it is confirmed.
                 // A failed ASSERT here leaves only this lambda.
                 clickShown(QStringLiteral("anular"));
                 ASSERT_TRUE(waitDialog<AnularVentaDialog>());
                 typeShown(QStringLiteral("motivo"), QStringLiteral("Desistió"));
                 confirmarEnDialogo("anular");
             },
             "anular", {}},
            {"quote conversion refused", abrir, "POST", "/presupuestos/p1/convertir-venta", rechazo,
             [this] {
                 // The conversion also goes through a dialog, confirmed as it opens; the remaining
                 // rows send straight from their button.
                 clickShown(QStringLiteral("convertir"));
                 ASSERT_TRUE(waitDialog<ConvertirVentaDialog>());
                 confirmarEnDialogo("confirmar");
             },
             "convertir", {}},
            {"quote duplicate refused", abrir, "POST", "/presupuestos/p1/duplicar", rechazo,
             [this] { clickShown(QStringLiteral("duplicar")); }, "duplicar", {}},
            {"quote link for WhatsApp", abrir, "POST", "/presupuestos/p1/enlace",
             Answer::json({{"enlace", "https://gym/p/1"}, {"whatsapp", "https://wa.me/?text=https%3A%2F%2Fgym%2Fp%2F1"}}),
             [this] { clickShown(QStringLiteral("whatsapp")); }, "whatsapp", {}},
            {"quote link refused", abrir, "POST", "/presupuestos/p1/enlace", rechazo,
             [this] { clickShown(QStringLiteral("copiarEnlace")); }, "copiarEnlace", {}},
        };
    }
};

} // namespace botones_de_presupuesto_test

using namespace botones_de_presupuesto_test;

TEST_F(BotonesDePresupuestoTest, TwoPressesWhileTheAnswerIsHeldSendOneRequest) {
    dosPulsacionesDeCada(pulsaciones());
}
