// A membership charged on the card terminal whose payment intent got no answer: the intent is
// kept for the member beyond the page and the run, and the next "Cobrar y asignar" looks it up
// under the same id before any other charge can start.
#include "app/screens/servicios/asignar_servicio_fixture.h"

#include "controllers/cobro_membresia.h"
#include "fake_timers.h"
#include "screenshot.h"
#include "screens/ventas/point_charge_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <algorithm>

using namespace std::chrono_literals;

namespace test {

class AsignarServicioPointTest : public AsignarServicioFixture {
protected:
    FakeTimers timers;
    FakeTimersScope timersScope{timers};

    void SetUp() override {
        AsignarServicioFixture::SetUp();
        cobro_con_point::registrarDialogoDelPunto();
        service.on("GET", "/tenant/mercadopago/devices", Answer::json({{"devices", {{{"id", "T1"}}}}}));
        service.on("GET", "/tenant/mercadopago/payment-intent/ord-1", Answer::json({{"status", "FINISHED"}}));
    }
    PointChargeDialog *point() { return dialog<PointChargeDialog>(); }
    std::optional<CobroMembresia> guardado() {
        return container().read(cobro_membresia::cobrosMembresiaProvider.notifier())->de(QStringLiteral("s1"));
    }
    std::vector<RecordedRequest> intentos() { return service.requests("POST", "/tenant/mercadopago/payment-intent"); }
    // Pilates charged by card: the Point dialog ends up not knowing how its intent ended.
    void cobrarSinRespuesta() {
        abrir();
        elegir(1);
        formaDePago("Tarjeta");
        click("cobrar");
        ASSERT_TRUE(waitDialog<PointChargeDialog>());
        ASSERT_TRUE(waitUntil([&] { return point() && point()->etapa() == PointChargeDialog::Etapa::error; }));
        EXPECT_TRUE(point()->mensaje().startsWith("No sabemos si el cobro llegó al Point")) << point()->mensaje().toStdString();
    }
};

TEST_F(AsignarServicioPointTest, AnIntentWithoutAnswerIsKeptAndLookedUpBeforeAnotherChargeCanStart) {
    service.on("POST", "/tenant/mercadopago/payment-intent",
               std::vector<Answer>{Answer::dropped(), Answer::json(201, {{"payment_intent_id", "ord-1"}})});
    service.on("POST", "/gimnasio/socios/s1/membresias", Answer::json(201, membresiaJson("m1", "Pilates")));
    cobrarSinRespuesta();
    click("cerrar");
    ASSERT_TRUE(waitNoDialog());
    ASSERT_EQ(intentos().size(), 1u);
    const OJson intento = intentos()[0].json();
    ASSERT_TRUE(guardado() && guardado()->intentoPoint);
    EXPECT_EQ(guardado()->intentoPoint->monto, 4500);
    EXPECT_TRUE(asignaciones().empty());

    for (const bool nuevaCorrida : {false, true}) {
        SCOPED_TRACE(nuevaCorrida ? "a new run" : "the page left and opened again");
        pages()->replaceAll(new QWidget);
        processEvents();
        if (nuevaCorrida) resetContainer();
        auto *otra = abrir();
        ASSERT_TRUE(waitUntil([&] { return shown("avisoCobroRetenido") != nullptr; }));
        EXPECT_TRUE(shown<QLabel>("avisoCobroRetenido")->text().startsWith("No sabemos cómo terminó el cobro con Point"));
        ASSERT_TRUE(otra->intentoPoint().has_value());
        EXPECT_EQ(QString::fromStdString(intento["id"].get<std::string>()), otra->intentoPoint()->id);
        EXPECT_EQ(shown<QComboBox>("servicio")->currentText(), shown<QComboBox>("servicio")->itemText(1));
        EXPECT_FALSE(shown<QComboBox>("servicio")->isEnabled());
        EXPECT_FALSE(shown<QWidget>("formaPago")->isEnabled());
        if (nuevaCorrida) grabToPng(otra, QStringLiteral("asignar_servicio_cobro_desconocido"));
    }

    // The same intent asked again: the service answers the one it made, which the terminal approves.
    click("cobrar");
    ASSERT_TRUE(waitDialog<PointChargeDialog>());
    ASSERT_TRUE(waitUntil([&] { return intentos().size() == 2; }));
    EXPECT_EQ(intentos()[1].json(), intento) << "the same intent, not a new charge";
    EXPECT_EQ(service.requests("GET", "/tenant/mercadopago/devices").size(), 1u);
    ASSERT_TRUE(waitUntil([&] {
        auto *cancelar = point() ? point()->findChild<QPushButton *>(QStringLiteral("cancelar")) : nullptr;
        return cancelar && cancelar->isEnabled();
    }));
    timers.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return point() && point()->etapa() == PointChargeDialog::Etapa::aprobado; }));
    timers.advance(600ms);
    ASSERT_TRUE(waitUntil([&] { return asignaciones().size() == 1; }));
    EXPECT_EQ(asignaciones()[0].json()["mp_order_id"], "ord-1");
    EXPECT_EQ(intentos().size(), 2u);
    ASSERT_TRUE(waitUntil([&] { return !guardado().has_value(); }));
}

// "Registrar sin Point" on an intent of unknown outcome withdraws it first: an intent the
// terminal approved meanwhile is sent with the membership, one cancelled leaves the card
// payment recorded by hand.
TEST_F(AsignarServicioPointTest, RegisteringWithoutThePointSendsTheMembershipWithWhatTheIntentBecame) {
    struct Case {
        const char *name;
        const char *estado;
        std::optional<std::string> orden; // the membership's "mp_order_id"
    };
    for (const Case &c : {Case{"approved meanwhile", "FINISHED", "ord-1"}, Case{"cancelled", "CANCELED", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        pages()->replaceAll(new QWidget);
        processEvents();
        resetContainer();
        service.clearRequests();
        service.on("POST", "/tenant/mercadopago/payment-intent",
                   std::vector<Answer>{Answer::dropped(), Answer::json(200, {{"payment_intent_id", "ord-1"}})});
        service.on("DELETE", "/tenant/mercadopago/payment-intent/ord-1", Answer::empty());
        service.on("GET", "/tenant/mercadopago/payment-intent/ord-1", Answer::json({{"status", c.estado}}));
        service.on("POST", "/gimnasio/socios/s1/membresias", Answer::json(201, membresiaJson("m1", "Pilates")));
        cobrarSinRespuesta();
        ASSERT_TRUE(guardado() && guardado()->intentoPoint);
        click("registrarSinPoint");
        if (c.orden) {
            ASSERT_TRUE(waitUntil([&] { return point() && point()->etapa() == PointChargeDialog::Etapa::aprobado; }));
            timers.advance(600ms);
        }
        ASSERT_TRUE(waitUntil([&] { return asignaciones().size() == 1; }));
        EXPECT_EQ(service.requests("DELETE", "/tenant/mercadopago/payment-intent/ord-1").size(), 1u);
        const OJson body = asignaciones()[0].json();
        if (c.orden) {
            EXPECT_EQ(body["mp_order_id"], *c.orden);
        } else {
            EXPECT_FALSE(body.contains("mp_order_id")) << body.dump();
        }
        EXPECT_EQ(body["forma_pago"], "tarjeta");
        ASSERT_TRUE(waitUntil([&] { return !guardado().has_value(); }));
    }
}

} // namespace test

namespace test {

// The banner of a charge of unknown outcome shows only when it is: not behind the dialog while
// it waits for the card, at any width; once the dialog is left with the intent still open, it does.
TEST_F(AsignarServicioPointTest, TheUnknownChargeBannerStaysAwayWhileTheDialogFollowsTheCharge) {
    service.on("POST", "/tenant/mercadopago/payment-intent", Answer::json(201, {{"payment_intent_id", "ord-1"}}));
    service.on("GET", "/tenant/mercadopago/payment-intent/ord-1", Answer::json({{"status", "ON_TERMINAL"}}));
    for (const QSize tamano : {QSize(800, 600), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << tamano.width() << "x" << tamano.height());
        nav->resize(tamano);
        if (!point()) {
            abrir();
            elegir(1);
            formaDePago("Tarjeta");
            click("cobrar");
            ASSERT_TRUE(waitDialog<PointChargeDialog>());
            ASSERT_TRUE(waitUntil([&] { return guardado() && guardado()->intentoPoint; }))
                << "the intent is kept from its creation";
        }
        timers.advance(2s);
        processEvents(5);
        ASSERT_EQ(point()->etapa(), PointChargeDialog::Etapa::esperandoPago);
        const auto textos = point()->findChildren<QLabel *>();
        EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](QLabel *l) {
            return l->isVisible() && l->text() == "Esperando que el cliente pase la tarjeta en el Point...";
        }));
        EXPECT_EQ(shown("avisoCobroRetenido"), nullptr);
        grabToPng(pages()->window(),
                  QStringLiteral("asignar_servicio_cobrando_con_point_%1x%2").arg(tamano.width()).arg(tamano.height()));
    }

    grabToPng(point(), QStringLiteral("asignar_servicio_cobrando_con_point_dialogo"));

    // Cancelled, and the read that follows gets no answer: the desk leaves the dialog with the
    // outcome unknown, and only then the page says so.
    service.on("DELETE", "/tenant/mercadopago/payment-intent/ord-1", Answer::empty());
    service.on("GET", "/tenant/mercadopago/payment-intent/ord-1", Answer::dropped());
    click("cancelar");
    ASSERT_TRUE(waitUntil([&] { return point() && point()->etapa() == PointChargeDialog::Etapa::error; }));
    EXPECT_EQ(shown("avisoCobroRetenido"), nullptr) << "the dialog itself says it";
    click("cerrar");
    ASSERT_TRUE(waitNoDialog());
    ASSERT_TRUE(guardado() && guardado()->intentoPoint);
    ASSERT_TRUE(waitUntil([&] { return shown("avisoCobroRetenido") != nullptr; }));
    EXPECT_TRUE(shown<QLabel>("avisoCobroRetenido")->text().startsWith("No sabemos cómo terminó el cobro con Point"));
    for (const QSize tamano : {QSize(800, 600), QSize(1280, 800)}) {
        nav->resize(tamano);
        processEvents();
        EXPECT_NE(shown("avisoCobroRetenido"), nullptr);
        grabToPng(pages()->window(),
                  QStringLiteral("asignar_servicio_cobro_desconocido_%1x%2").arg(tamano.width()).arg(tamano.height()));
    }

    // "Cobrar y asignar" follows it in the dialog again: the banner gives way once more.
    service.on("GET", "/tenant/mercadopago/payment-intent/ord-1", Answer::json({{"status", "ON_TERMINAL"}}));
    click("cobrar");
    ASSERT_TRUE(waitDialog<PointChargeDialog>());
    EXPECT_TRUE(waitUntil([&] { return shown("avisoCobroRetenido") == nullptr; }));
}

} // namespace test
