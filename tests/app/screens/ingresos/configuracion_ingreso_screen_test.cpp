// "Ingresos y tablets": filling the form once, the days validation, the WhatsApp switch and
// connection, activating this computer as the kiosk (the user's session ends before the kiosk
// shows) and the kiosk devices.
#include "screens/ingresos/configuracion_ingreso_screen.h"

#include "app/screens/ingresos/ingresos_pages_fixture.h"
#include "core/network/api_client.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/interruptor.h"
#include "providers/vencimientos_providers.h"
#include "screens/ingresos/modo_ingreso_screen.h"

#include <QPushButton>

using namespace std::chrono_literals;
using test::Answer;
using test::OJson;

namespace configuracion_ingreso_test {

// Starts from a gym with nothing configured: no stored settings, WhatsApp not connected and no
// devices. A test that needs something else registers its answers again before abrir(), since the
// page reads them as it opens.
class ConfiguracionIngresoTest : public test::IngresosPagesFixture {
protected:
    void SetUp() override {
        IngresosPagesFixture::SetUp();
        container().read(auth_providers::apiClientProvider)->setToken(QStringLiteral("tok-user"));
        service.on("GET", "/gimnasio/configuracion", Answer::json(OJson::object()));
        service.on("GET", "/tenant/whatsapp", Answer::json({{"whatsapp_enabled", false}}));
        service.on("GET", "/gimnasio/tablets", Answer::json(OJson::array()));
    }
    // Opens the page and waits for its three reads, the settings, the WhatsApp connection and the
    // devices. Without the wait a test could look at fields that are not filled yet.
    ConfiguracionIngresoScreen *abrir() {
        auto *page = open(new ConfiguracionIngresoScreen);
        test::waitUntil([&] {
            return !container().read(ingresos_providers::gimnasioConfigProvider).isLoading() &&
                   !container().read(vencimientos_providers::whatsappConectadoProvider).isLoading() &&
                   !container().read(ingresos_providers::tabletsProvider).isLoading();
        });
        // Gives the page a turn to put the values just loaded into its widgets.
        test::processEvents();
        return page;
    }
    QString texto(const QString &campo) const { return child<AppTextField>(campo)->text(); }
    Interruptor *interruptor() const { return child<Interruptor>(QStringLiteral("avisosWhatsapp")); }
    QString ultimoMensaje() const { return messages().isEmpty() ? QString() : messages().last(); }
    // Types the texts exactly as given, blanks included, so that the page does its own trimming
    // and validation.
    void guardarCon(const QString &tolerancia, const QString &aviso) {
        type(QStringLiteral("tolerancia"), tolerancia);
        type(QStringLiteral("aviso"), aviso);
        click(QStringLiteral("guardar"));
    }
};

} // namespace configuracion_ingreso_test

using configuracion_ingreso_test::ConfiguracionIngresoTest;

TEST_F(ConfiguracionIngresoTest, FillsOnceAndSavesOnlyValidDays) {
    service.on("PUT", "/gimnasio/configuracion", Answer::empty());
    auto *page = abrir();
    // The service answered an empty object, so these are the page's own defaults: 0 days of
    // tolerance and 5 of notice.
    EXPECT_EQ(texto(QStringLiteral("tolerancia")), "0");
    EXPECT_EQ(texto(QStringLiteral("aviso")), "5");
    EXPECT_FALSE(interruptor()->isChecked());
    // Without a WhatsApp connection the switch can't be turned on.
    EXPECT_FALSE(interruptor()->isEnabled());
    EXPECT_EQ(child<QLabel>(QStringLiteral("subtituloWhatsapp"))->text(), "Primero conectá el WhatsApp del gimnasio.");
    EXPECT_EQ(child<QPushButton>(QStringLiteral("conectarWhatsapp"))->text(), "Conectar WhatsApp");
    EXPECT_EQ(child<QLabel>(QStringLiteral("mensajeEquipos"))->text(), "Ninguno.");

    // Each pair has one wrong field, on either side: negative, fractional, empty, not a number,
    // and "-0.0", which is refused although its value is zero.
    for (const auto &[tolerancia, aviso] : std::vector<std::pair<QString, QString>>{
             {"-1", "5"}, {"1.5", "5"}, {"", "5"}, {"2", "abc"}, {"2", "-0.0"}}) {
        guardarCon(tolerancia, aviso);
        EXPECT_TRUE(waitForMessage(QStringLiteral("Escribí una cantidad de días válida.")));
        // Moves the fake clock on past the message, because the next round waits for the very same
        // text.
        timers.advance(5s);
    }
    // Checked once for all five rounds: none of them may reach the service.
    EXPECT_TRUE(service.requests("PUT", "/gimnasio/configuracion").empty());

    const size_t lecturas = service.requests("GET", "/gimnasio/configuracion").size();
    // From now on a read gives 9 and 9, unlike what is typed next, so a reload that overwrote the
    // form would show.
    service.on("GET", "/gimnasio/configuracion", Answer::json({{"tolerancia_dias", 9}, {"aviso_dias", 9}}));
    // The blanks are dropped for the request, which carries 7 and 3, but stay in the field, where
    // "7 " is expected after the save.
    guardarCon(QStringLiteral("7 "), QStringLiteral(" 3"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Guardado.")));
    EXPECT_EQ(service.requests("PUT", "/gimnasio/configuracion").back().body, R"({"tolerancia_dias":7,"aviso_dias":3,"avisos_whatsapp":false})");
    // A save makes the settings be read once more. Waiting for that read matters: before it, the
    // check that the typed text survives would prove nothing.
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/gimnasio/configuracion").size() == lecturas + 1; }));
    test::processEvents();
    EXPECT_EQ(texto(QStringLiteral("tolerancia")), "7 ") << "a reload does not overwrite what was typed";
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("guardar"))->isEnabled());
    timers.advance(5s);

    // A refusal that brings a message shows that message; a failure without a readable one falls
    // back to the page's general text.
    const std::pair<Answer, QString> fallas[] = {{Answer::json(422, {{"message", "Máximo 30 días."}}), "Máximo 30 días."},
                                                 {Answer::text(500, "boom"), "No se pudo guardar."}};
    for (const auto &[respuesta, mensaje] : fallas) {
        service.on("PUT", "/gimnasio/configuracion", respuesta);
        click(QStringLiteral("guardar"));
        EXPECT_TRUE(waitForMessage(mensaje));
        timers.advance(5s);
    }

    // Opened again in the same run, the form shows the stored settings.
    pages()->replaceAll(new ConfiguracionIngresoScreen);
    // The 9 is the answer registered before the save. A new page fills itself from the service and
    // not from what the earlier page had typed.
    ASSERT_TRUE(test::waitUntil([&] { return texto(QStringLiteral("tolerancia")) == "9"; }));
    test::grabToPng(pages()->top(), "configuracion_ingreso");
    (void)page;
}

TEST_F(ConfiguracionIngresoTest, WhatsappSwitchAndConnection) {
    // Only the switch is stored. The days are missing, so the body saved below carries the
    // defaults 0 and 5.
    service.on("GET", "/gimnasio/configuracion", Answer::json({{"avisos_whatsapp", true}}));
    service.on("GET", "/tenant/whatsapp", Answer::json({{"whatsapp_enabled", true}}));
    service.on("PUT", "/gimnasio/configuracion", Answer::empty());
    abrir();
    EXPECT_TRUE(interruptor()->isEnabled());
    EXPECT_TRUE(interruptor()->isChecked());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("subtituloWhatsapp"))->text().startsWith("Se le escribe una vez a cada socio"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("conectarWhatsapp"))->text(), "Reconectar WhatsApp");
    // The switch starts on, so one click turns it off, and the saved body must say false.
    QTest::mouseClick(interruptor(), Qt::LeftButton);
    click(QStringLiteral("guardar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Guardado.")));
    EXPECT_EQ(service.requests("PUT", "/gimnasio/configuracion").back().body, R"({"tolerancia_dias":0,"aviso_dias":5,"avisos_whatsapp":false})");

    // Coming back to the foreground reads the connection again only after the page was opened.
    const auto lecturas = [&] { return service.requests("GET", "/tenant/whatsapp").size(); };
    // Number of reads before leaving the app; the checks below compare against it.
    size_t antes = lecturas();
    // Leaves and comes back before any link was opened, so the connection must not be read again.
    fakes.lifecycle->set(platform::AppLifecycleState::paused);
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    test::processEvents();
    EXPECT_EQ(lecturas(), antes);
    service.on("POST", "/tenant/whatsapp/embedded-signup-link", Answer::json({{"url", "https://meta.example/conectar"}}));
    click(QStringLiteral("conectarWhatsapp"));
    ASSERT_TRUE(test::waitUntil([&] { return fakes.urlLauncher->opened.size() == 1; }));
    EXPECT_EQ(fakes.urlLauncher->opened[0], QUrl("https://meta.example/conectar"));
    // Looks the button up at each attempt instead of keeping a pointer, as the page may rebuild
    // it. Enabled again means that the request has ended.
    ASSERT_TRUE(test::waitUntil([&] {
        auto *conectar = pages()->top() ? pages()->top()->findChild<QPushButton *>(QStringLiteral("conectarWhatsapp")) : nullptr;
        return conectar && conectar->isEnabled();
    }));
    // This return follows an opened link, so the connection is read exactly once more.
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    EXPECT_TRUE(test::waitUntil([&] { return lecturas() == antes + 1; }));

    // A link that is not https is not opened; a refusal shows the service's message.
    const std::pair<Answer, QString> fallas[] = {
        {Answer::json({{"url", "http://meta.example/x"}}), "No se pudo abrir la conexión con WhatsApp."},
        {Answer::json(422, {{"message", "Meta no responde."}}), "Meta no responde."}};
    for (const auto &[respuesta, mensaje] : fallas) {
        timers.advance(5s);
        service.on("POST", "/tenant/whatsapp/embedded-signup-link", respuesta);
        click(QStringLiteral("conectarWhatsapp"));
        EXPECT_TRUE(waitForMessage(mensaje));
        // Still the single address opened earlier: neither answer led to another.
        EXPECT_EQ(fakes.urlLauncher->opened.size(), 1u);
        // After a failed attempt the page is not waiting for the user to come back.
        EXPECT_FALSE(top<ConfiguracionIngresoScreen>()->esperandoRetorno());
    }
}

// Goes through the activation cancelled, failed in three ways and completed, in that order,
// because success signs the user out and replaces the page.
TEST_F(ConfiguracionIngresoTest, ActivatingEndsTheSessionBeforeTheKioskShows) {
    service.on("POST", "/logout", Answer::empty());
    service.on("GET", "/gimnasio/tablet/marca", Answer::json({{"nombre", "Gym"}}));
    // Stored by hand so that the end of the test can see it removed.
    fakes.secureStore->values.insert(QStringLiteral("auth_token"), QStringLiteral("tok-user"));
    abrir();

    // Cancelled: nothing happens.
    click(QStringLiteral("activar"));
    ASSERT_TRUE(waitDialog<FormDialog>());
    EXPECT_EQ(dialog<FormDialog>()->titulo()->text(), "¿Activar el modo ingreso en este equipo?");
    clickShown(QStringLiteral("cancelar"));
    waitNoDialog();
    EXPECT_TRUE(service.requests("POST", "/gimnasio/tablets").empty());

    // The service unreachable or refusing: the user stays signed in on this page.
    const std::pair<Answer, QString> fallas[] = {{Answer::dropped(), "No se pudo activar el modo ingreso."},
                                                 {Answer::json(403, {{"message", "Sin permiso."}}), "Sin permiso."},
                                                 {Answer::json(201, {{"id", "t1"}}), "No se pudo activar el modo ingreso."}};
    for (const auto &[respuesta, mensaje] : fallas) {
        service.on("POST", "/gimnasio/tablets", respuesta);
        click(QStringLiteral("activar"));
        ASSERT_TRUE(waitDialog<FormDialog>());
        clickShown(QStringLiteral("confirmarActivar"));
        EXPECT_TRUE(waitForMessage(mensaje));
        timers.advance(5s);
        EXPECT_TRUE(top<ConfiguracionIngresoScreen>());
        // The outer value says that the session has been read, the inner one that there is a user
        // in it. Both are needed to tell "signed in" from "still loading".
        EXPECT_TRUE(auth().valueOrNull() && auth().valueOrNull()->has_value());
        // No failed attempt may leave a kiosk token stored.
        EXPECT_FALSE(fakes.secureStore->values.contains(QStringLiteral("tablet_token")));
    }

    service.on("POST", "/gimnasio/tablets", Answer::json(201, {{"id", "t1"}, {"token", "kiosk-9"}}));
    // Forgets the failed attempts, so the order compared below holds this activation alone.
    service.clearRequests();
    click(QStringLiteral("activar"));
    ASSERT_TRUE(waitDialog<FormDialog>());
    clickShown(QStringLiteral("confirmarActivar"));
    ASSERT_TRUE(waitForTop<ModoIngresoScreen>());
    // The kiosk takes the place of every page, so there is none to go back to.
    EXPECT_EQ(pages()->depth(), 1);
    EXPECT_EQ(top<ModoIngresoScreen>()->token(), "kiosk-9");
    EXPECT_EQ(fakes.secureStore->values.value(QStringLiteral("tablet_token")), "kiosk-9");
    EXPECT_FALSE(fakes.secureStore->values.contains(QStringLiteral("auth_token")));
    // Here the session has been read and holds no user, which is not the same as a session still
    // being loaded.
    EXPECT_TRUE(auth().valueOrNull() && !auth().valueOrNull()->has_value()) << "signed out";
    // The kiosk's first request is the last of the sequence; comparing the order sooner could find
    // it incomplete.
    ASSERT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/gimnasio/tablet/marca").empty(); }));
    std::vector<std::string> orden; // a sync run of the signed-in user may go out meanwhile: not counted
    for (const auto &r : service.requests()) {
        if (r.path != "/sync/pull") orden.push_back(r.method + " " + r.path);
        // Matches paths that begin with the prefix. Its closing slash leaves out
        // "/gimnasio/tablets", which the signed-in user calls.
        if (r.path.rfind("/gimnasio/tablet/", 0) == 0) {
            EXPECT_FALSE(r.hasHeader("authorization")) << r.path;
        }
    }
    // The logout comes after the activation, which is the user's own request, and before the
    // kiosk's first one.
    EXPECT_EQ(orden, (std::vector<std::string>{"POST /gimnasio/tablets", "POST /logout", "GET /gimnasio/tablet/marca"}));
    pages()->replaceAll(new QWidget);
}

TEST_F(ConfiguracionIngresoTest, DevicesAndTheirDeactivation) {
    // Two answers in turn: both devices when the page opens, and only t2 for the read that follows
    // the deactivation. The first has no last use, which gives "Todavía sin usar".
    service.on("GET", "/gimnasio/tablets",
               std::vector<Answer>{Answer::json(OJson::array({{{"id", "t1"}, {"nombre", "Recepción"}},
                                                              {{"id", "t2"}, {"nombre", "Pasillo"}, {"ultimo_uso_at", "2026-12-15T08:30:00"}}})),
                                   Answer::json(OJson::array({{{"id", "t2"}, {"nombre", "Pasillo"}, {"ultimo_uso_at", "2026-12-15T08:30:00"}}}))});
    service.on("DELETE", "/gimnasio/tablets/t1", Answer::empty());
    service.on("DELETE", "/gimnasio/tablets/t2", Answer::json(422, {{"message", "Ya estaba desactivado."}}));
    auto *page = abrir();
    QStringList filas;
    for (auto *t : page->findChildren<ListTile *>(QStringLiteral("equipo"))) filas << t->title() + " | " + t->subtitle();
    EXPECT_EQ(filas, (QStringList{"Recepción | Todavía sin usar", "Pasillo | Último uso: 15/12/2026 08:30"}));
    test::grabToPng(page, "configuracion_ingreso_equipos");

    QTest::mouseClick(page->findChildren<ListTile *>(QStringLiteral("equipo")).at(0)->findChild<QPushButton *>(), Qt::LeftButton);
    // The row goes when the list is read again, so the test waits for the count to drop to one.
    ASSERT_TRUE(test::waitUntil([&] { return page->findChildren<ListTile *>(QStringLiteral("equipo")).size() == 1; }));
    EXPECT_EQ(service.requests("DELETE", "/gimnasio/tablets/t1").size(), 1u);
    // Position 0 is now t2, whose deactivation the service refuses. The rows are searched again
    // because the earlier ones may be gone.
    QTest::mouseClick(page->findChildren<ListTile *>(QStringLiteral("equipo")).at(0)->findChild<QPushButton *>(), Qt::LeftButton);
    EXPECT_TRUE(waitForMessage(QStringLiteral("Ya estaba desactivado.")));

    service.on("GET", "/gimnasio/tablets", Answer::json(500, {{"message", "x"}}));
    // Makes the list be read again without any action on the page, this time with a failure, and
    // the label must say so in place of the devices.
    container().invalidate(ingresos_providers::tabletsProvider);
    EXPECT_TRUE(test::waitUntil([&] {
        auto *mensaje = pages()->top() ? pages()->top()->findChild<QLabel *>(QStringLiteral("mensajeEquipos")) : nullptr;
        return mensaje && mensaje->text() == "No pudimos cargar los equipos.";
    }));
}
