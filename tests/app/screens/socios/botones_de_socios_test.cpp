// The buttons of a member's plans (freeze, unfreeze, cancel) pressed twice while their request runs.
#include "app/screens/dos_pulsaciones.h"
#include "app/screens/socios/socios_pages_fixture.h"

#include "core/widgets/form_dialog.h"
#include "screens/socios/socio_detail_screen.h"

#include <gtest/gtest.h>

#include <functional>

using test::Answer;
using test::OJson;

namespace botones_de_socios_test {

// Drives three plan actions through the shared two-press check: freezing and cancelling on member
// s1, unfreezing on member s2. SetUp registers the answers both screens load, pulsaciones() lists
// one row per action with its screen, endpoint, refusal and button, and the test passes that list
// to dosPulsacionesDeCada. The two members are needed because a running plan offers congelar while
// a frozen one offers descongelar.
class BotonesDeSociosTest : public test::ConDosPulsaciones<test::SociosPagesFixture> {
protected:
    void SetUp() override {
        ConDosPulsaciones::SetUp();
        service.on("GET", "/gimnasio/socios/s1", Answer::json(test::socioJson("s1", "Ana Pérez")));
        service.on("GET", "/gimnasio/socios/s1/membresias",
                   Answer::json(OJson::array({test::membresiaJson("m1", "Musculación", {{"vigente", true}})})));
        service.on("GET", "/gimnasio/socios/s2", Answer::json(test::socioJson("s2", "Luis Gómez")));
        service.on("GET", "/gimnasio/socios/s2/membresias",
                   Answer::json(OJson::array({test::membresiaJson("m2", "Pilates", {{"congelada_desde", "2026-12-10"}})})));
    }
    // Presses `boton` of the plan's row and says yes to the question it asks.
    std::function<void()> confirmado(const char *boton) {
        // The lambda keeps the bare pointer, so boton must outlive it; the string literals passed
        // below do.
        return [this, boton] {
            clickShown(QString::fromLatin1(boton));
            // A failed ASSERT leaves just this lambda, so "si" is not pressed when no dialog came
            // up.
            ASSERT_TRUE(waitDialog<FormDialog>());
            clickShown(QStringLiteral("si"));
        };
    }

    std::vector<test::Pulsacion> pulsaciones() {
        // The three actions share this refusal, so no case depends on a plan changing state.
        const Answer rechazo = Answer::json(409, {{"message", "No"}});
        const auto socio = [] { return new SocioDetailScreen(QStringLiteral("s1")); };
        return {
            {"plan freeze refused", socio, "POST", "/gimnasio/membresias/m1/congelar", rechazo, confirmado("congelar"),
             "congelar", {}},
            {"plan cancel refused", socio, "POST", "/gimnasio/membresias/m1/cancelar", rechazo,
             confirmado("cancelarServicio"), "cancelarServicio", {}},
            {"plan unfreeze refused", [] { return new SocioDetailScreen(QStringLiteral("s2")); }, "POST",
             "/gimnasio/membresias/m2/descongelar", rechazo, confirmado("descongelar"), "descongelar", {}},
        };
    }
};

} // namespace botones_de_socios_test

using namespace botones_de_socios_test;

TEST_F(BotonesDeSociosTest, TwoPressesWhileTheAnswerIsHeldSendOneRequest) {
    dosPulsacionesDeCada(pulsaciones());
}
