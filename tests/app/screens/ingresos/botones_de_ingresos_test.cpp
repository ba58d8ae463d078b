// The writing buttons of the check-in settings (its kiosk devices included) and the kiosk's exit pressed twice while their
// request runs.
#include "app/screens/dos_pulsaciones.h"
#include "app/screens/ingresos/ingresos_pages_fixture.h"

#include "core/network/api_client.h"
#include "core/widgets/form_dialog.h"
#include "screens/ingresos/configuracion_ingreso_screen.h"
#include "screens/ingresos/modo_ingreso_screen.h"
#include "screens/ingresos/salir_dialog.h"

#include <gtest/gtest.h>

#include <functional>

using test::Answer;
using test::OJson;

namespace botones_de_ingresos_test {

// Supplies the table of buttons; the base class does the double pressing. Every page in the table
// is served by the answers registered in SetUp(), so a row only names the one request it is about.
class BotonesDeIngresosTest : public test::ConDosPulsaciones<test::IngresosPagesFixture> {
protected:
    void SetUp() override {
        ConDosPulsaciones::SetUp();
        container().read(auth_providers::apiClientProvider)->setToken(QStringLiteral("tok-user"));
        // The same token that the kiosk rows pass to ModoIngresoScreen, so the stored kiosk and
        // the page shown agree.
        fakes.secureStore->values.insert(QStringLiteral("tablet_token"), QStringLiteral("kiosk-1"));
        service.on("GET", "/gimnasio/configuracion", Answer::json({{"tolerancia_dias", 2}, {"aviso_dias", 5}}));
        service.on("GET", "/tenant/whatsapp", Answer::json({{"whatsapp_enabled", true}}));
        // One device is listed so that the page has a "desactivar" button to press; its id t1 is
        // the one in the DELETE path.
        service.on("GET", "/gimnasio/tablets",
                   Answer::json(OJson::array({{{"id", "t1"}, {"nombre", "Recepción"}, {"ultimo_uso_at", nullptr}}})));
        service.on("GET", "/gimnasio/tablet/marca", Answer::json({{"nombre", "Gym"}}));
        service.on("POST", "/logout", Answer::empty());
    }

    // A row holds its name, the page to open, the method and path of the request, the answer, the
    // steps that press the button, the name of the button and, where needed, a check of the
    // outcome.
    std::vector<test::Pulsacion> pulsaciones() {
        const Answer rechazo = Answer::json(422, {{"message", "No se puede."}});
        // Makes a new page at each call, so no row inherits the fields or the disabled buttons of
        // another.
        const auto ajustes = [] { return new ConfiguracionIngresoScreen; };
        // The request leaves from the dialog, not from the page: "activar" only opens it and
        // "confirmarActivar" sends. The button named in the row is still the page's "activar".
        const auto activar = [this] {
            clickShown(QStringLiteral("activar"));
            ASSERT_TRUE(waitDialog<FormDialog>());
            clickShown(QStringLiteral("confirmarActivar"));
        };
        const auto modoIngreso = [] { return new ModoIngresoScreen(QStringLiteral("kiosk-1")); };
        // Leaving the kiosk asks for an email and a password, so both are typed before the
        // confirmation. Here the button named in the row is the dialog's own.
        const auto salir = [this] {
            clickShown(QStringLiteral("salir"));
            ASSERT_TRUE(waitDialog<SalirDialog>());
            typeShown(QStringLiteral("email"), QStringLiteral("admin@gym.ar"));
            typeShown(QStringLiteral("password"), QStringLiteral("pw"));
            clickShown(QStringLiteral("confirmarSalida"));
        };
        // Rows that end on another page check it: after the exit no ModoIngresoScreen is on top,
        // and after the activation there is one. The others pass {}.
        return {
            {"check-in settings save refused", ajustes, "PUT", "/gimnasio/configuracion", rechazo,
             [this] { clickShown(QStringLiteral("guardar")); }, "guardar", {}},
            {"check-in settings saved", ajustes, "PUT", "/gimnasio/configuracion", Answer::empty(),
             [this] { clickShown(QStringLiteral("guardar")); }, "guardar", {}},
            {"WhatsApp connection refused", ajustes, "POST", "/tenant/whatsapp/embedded-signup-link", rechazo,
             [this] { clickShown(QStringLiteral("conectarWhatsapp")); }, "conectarWhatsapp", {}},
            {"WhatsApp connection opened", ajustes, "POST", "/tenant/whatsapp/embedded-signup-link",
             Answer::json({{"url", "https://meta.example/conectar"}}),
             [this] { clickShown(QStringLiteral("conectarWhatsapp")); }, "conectarWhatsapp", {}},
            {"kiosk device deactivation refused", ajustes, "DELETE", "/gimnasio/tablets/t1", rechazo,
             [this] { clickShown(QStringLiteral("desactivar")); }, "desactivar", {}},
            {"kiosk activation refused", ajustes, "POST", "/gimnasio/tablets", rechazo, activar, "activar", {}},
            {"kiosk exit refused", modoIngreso, "POST", "/gimnasio/tablet/salir", rechazo, salir, "confirmarSalida", {},
             true},
            {"kiosk exit", modoIngreso, "POST", "/gimnasio/tablet/salir", Answer::empty(), salir, "confirmarSalida",
             [this] { return top<ModoIngresoScreen>() == nullptr; }, true},
            // Last: the user's session ends as the kiosk shows.
            {"kiosk activation", ajustes, "POST", "/gimnasio/tablets", Answer::json(201, {{"id", "t1"}, {"token", "kiosk-9"}}),
             activar, "activar", [this] { return top<ModoIngresoScreen>() != nullptr; }},
        };
    }
};

} // namespace botones_de_ingresos_test

using namespace botones_de_ingresos_test;

TEST_F(BotonesDeIngresosTest, TwoPressesWhileTheAnswerIsHeldSendOneRequest) {
    // SetUp() runs once for the whole list, which is why the order of the rows matters.
    dosPulsacionesDeCada(pulsaciones());
}
