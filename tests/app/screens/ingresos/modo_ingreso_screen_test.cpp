// The kiosk: keypad and keyboard rules, the check and its result view, the errors, the 6 s
// return, leaving on a refused token, the exit dialog, the layouts, the wake lock and the
// window that cannot be closed; none of its requests carries a user's Authorization.
#include "screens/ingresos/modo_ingreso_screen.h"

#include "app/screens/ingresos/ingresos_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/network/api_client.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "plain_text_check.h"
#include "screens/ingresos/modo_ingreso_vistas.h"
#include "screens/ingresos/salir_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace std::chrono_literals;
using test::Answer;
using test::OJson;

namespace modo_ingreso_test {

// Plays key events, taps and scripted answers against the kiosk page and checks its views, its
// requests and the ways out of it. SetUp plants two credentials before the page opens, a user's
// token in the API client and the tablet's token in the secure store. abrir then shows the page in
// a window of a chosen size. TearDown goes through the recorded requests, so each test of this
// fixture also checks which credential was sent.
class ModoIngresoTest : public test::IngresosPagesFixture {
protected:
    void SetUp() override {
        IngresosPagesFixture::SetUp();
        // A user signed in before: the kiosk must never send their token.
        container().read(auth_providers::apiClientProvider)->setToken(QStringLiteral("tok-user"));
        // The same value that abrir hands to the page. Leaving the kiosk removes this stored copy,
        // which is how the tests recognise a real exit.
        fakes.secureStore->values.insert(QStringLiteral("tablet_token"), QStringLiteral("kiosk-1"));
        // Default brand answer; a test that needs another one registers it before opening the
        // page.
        service.on("GET", "/gimnasio/tablet/marca", Answer::json({{"nombre", "Gimnasio Aconcagua"}}));
    }
    void TearDown() override {
        for (const auto &r : service.requests()) {
            // rfind with position 0 is a prefix test. Requests outside the tablet routes, such as
            // the one for the logo, are not held to these header rules.
            if (r.path.rfind("/gimnasio/tablet/", 0) != 0) continue;
            EXPECT_FALSE(r.hasHeader("authorization")) << r.path;
            EXPECT_EQ(r.header("x-tablet-token"), "kiosk-1") << r.path;
        }
        // Runs last, so the recorded requests are read before the base fixture is torn down.
        IngresosPagesFixture::TearDown();
    }
    ModoIngresoScreen *abrir(QSize size = QSize(1000, 700)) {
        auto *page = open(new ModoIngresoScreen(QStringLiteral("kiosk-1")));
        // The window is put in its normal state first, because a full-screen or maximised window
        // would not keep the requested size.
        pages()->window()->showNormal();
        pages()->window()->resize(size);
        test::processEvents();
        return page;
    }
    // Sends the key straight to the page, so the result does not depend on keyboard focus. Qt
    // creates the event as accepted and offers an ignored key to the parent widgets in turn;
    // `ultimaAceptada` is false when none of them took it. Delivery is synchronous, so the flag
    // can be read at once.
    void tecla(QWidget *page, Qt::Key key, const QString &text = {}, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(page, &press);
        ultimaAceptada = press.isAccepted();
    }
    void digitos(QWidget *page, const QString &ds) {
        // The digit keys have consecutive codes, so '7' gives Key_0 + 7, which is Key_7. Only
        // digits may be passed: digitValue() is -1 for other characters.
        for (QChar d : ds) tecla(page, Qt::Key(Qt::Key_0 + d.digitValue()), QString(d));
    }
    QPushButton *ingresar() const { return child<QPushButton>(QStringLiteral("ingresar")); }
    QStringList detalles() const {
        QStringList out;
        for (auto *l : pages()->top()->findChildren<QLabel *>(QStringLiteral("detalle"))) out << l->text();
        return out;
    }
    QString titulo() const { return child<QLabel>(QStringLiteral("tituloResultado"))->text(); }
    // Outcome of the latest tecla call; after digitos it speaks for the last digit only.
    bool ultimaAceptada = false;
};

} // namespace modo_ingreso_test

using modo_ingreso_test::ModoIngresoTest;

// Needs no page: the lines are computed from the parsed answer alone.
TEST(ModoIngresoDetalles, LinesOfApprovedRefusedAndErrors) {
    // Lays the extra fields over a bare approval, so a case lists only what it is about.
    const auto aprobado = [](Json extra) {
        Json j = {{"aprobado", true}};
        j.update(extra);
        return VerificacionModel::fromJson(j);
    };
    // A missing field gives no line; the order is service, days, entries. Zero days reads "vence
    // hoy", but with en_tolerancia the same zero reads as already expired. The singular is used
    // for 1 only, so zero entries takes the plural. pasar_por_recepcion adds the closing request
    // to an approval.
    const std::pair<VerificacionModel, QStringList> casos[] = {
        {aprobado(Json::object()), {}},
        {aprobado({{"servicio", "Pilates"}, {"dias_restantes", 0}, {"ingresos_restantes", 1}}),
         {"Pilates", "Tu servicio vence hoy.", "Te queda 1 ingreso."}},
        {aprobado({{"dias_restantes", 0}, {"en_tolerancia", true}, {"ingresos_restantes", 0}}),
         {"Tu servicio venció. Renovalo en recepción.", "Te quedan 0 ingresos."}},
        {aprobado({{"dias_restantes", 1}, {"pasar_por_recepcion", true}}), {"Te queda 1 día.", "Pasá por recepción, por favor."}},
        {aprobado({{"dias_restantes", 12}, {"ingresos_restantes", 5}}), {"Te quedan 12 días.", "Te quedan 5 ingresos."}},
    };
    for (const auto &[r, lineas] : casos) EXPECT_EQ(modo_ingreso_screen::detalles(r), lineas) << lineas.join("|").toStdString();

    // "otro" stands for a code the kiosk does not know and gets the general sentence. A refusal
    // also ends with the request to go to reception.
    const std::pair<const char *, const char *> motivos[] = {
        {"no_encontrado", "No encontramos ese DNI."}, {"inactivo", "Tu ficha está inactiva."},
        {"sin_servicio", "No tenés un servicio activo."}, {"vencida", "Tu servicio está vencido."},
        {"sin_ingresos", "Ya usaste todos tus ingresos."}, {"congelada", "Tu servicio está congelado."},
        {"otro", "No pudimos aprobar el ingreso."}};
    for (const auto &[motivo, texto] : motivos)
        EXPECT_EQ(modo_ingreso_screen::detalles(VerificacionModel::fromJson({{"aprobado", false}, {"motivo", motivo}})),
                  (QStringList{QString::fromUtf8(texto), "Pasá por recepción."}));
    // A refusal without any reason is worded like one with an unknown reason.
    EXPECT_EQ(modo_ingreso_screen::detalles(VerificacionModel::fromJson({{"aprobado", false}})),
              (QStringList{"No pudimos aprobar el ingreso.", "Pasá por recepción."}));
    EXPECT_EQ(modo_ingreso_screen::detallesDeError("Sin conexión."), (QStringList{"Sin conexión.", "Pasá por recepción."}));
}

TEST_F(ModoIngresoTest, KeypadAndKeyboardRules) {
    test::CompuertaPorTurnos verificacion;
    // The answer is held back, so the checking state stays on screen until the test releases it.
    service.on("POST", "/gimnasio/tablet/verificar",
               verificacion.retener(Answer::json({{"aprobado", true}, {"nombre", "Ana"}, {"servicio", "Pilates"}})));
    auto *page = abrir();
    EXPECT_TRUE(fakes.wakeLock->on);
    EXPECT_TRUE(page->window()->isVisible());

    digitos(page, "123456");
    EXPECT_TRUE(ultimaAceptada);
    EXPECT_FALSE(ingresar()->isEnabled()) << "six digits";
    // Six digits are one too few: Enter must start no check, yet still be consumed.
    tecla(page, Qt::Key_Return);
    EXPECT_TRUE(ultimaAceptada) << "Enter is consumed even when it does nothing";
    EXPECT_FALSE(page->verificando());
    // The seventh digit is tapped after six typed ones, which shows that both ways of entry feed
    // the same number and that seven is enough.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("tecla7")), Qt::LeftButton);
    EXPECT_TRUE(ingresar()->isEnabled());
    EXPECT_TRUE(ingresar()->styleSheet().contains("#1e9e6f")) << "green once it can check";
    // Seven digits plus "8901" make eleven, the maximum. The tapped 5 and the typed 9 that follow
    // are both dropped.
    digitos(page, "8901");
    QTest::mouseClick(child<QPushButton>(QStringLiteral("tecla5")), Qt::LeftButton);
    digitos(page, "9");
    EXPECT_EQ(page->dni(), "12345678901") << "the twelfth digit is ignored, typed or tapped";
    EXPECT_EQ(child<QLabel>(QStringLiteral("dni"))->text(), "12345678901");

    // Backspace and the on-screen key each remove one digit, from eleven to ten and then to nine.
    tecla(page, Qt::Key_Backspace);
    EXPECT_EQ(page->dni(), "1234567890");
    QTest::mouseClick(child<QPushButton>(QStringLiteral("borrar")), Qt::LeftButton);
    EXPECT_EQ(page->dni(), "123456789");
    // The last argument marks an auto-repeat, so a key held down does not fill in the number.
    tecla(page, Qt::Key_5, "5", true);
    EXPECT_FALSE(ultimaAceptada) << "key repeats pass on";
    tecla(page, Qt::Key_A, "a");
    EXPECT_FALSE(ultimaAceptada) << "other keys pass on";
    EXPECT_EQ(page->dni(), "123456789");

    // Key_Enter, on the numeric pad, is a different code from Key_Return; either one starts the
    // check.
    tecla(page, Qt::Key_Enter);
    EXPECT_TRUE(page->verificando());
    EXPECT_TRUE(child<QWidget>(QStringLiteral("verificando"))->isVisible());
    EXPECT_EQ(ingresar()->text(), "");
    // A digit, a deletion and a second Enter arrive while the answer is still held. The number
    // must not change, and the single request counted below shows that no second check began.
    digitos(page, "1");
    tecla(page, Qt::Key_Backspace);
    tecla(page, Qt::Key_Return);
    EXPECT_EQ(page->dni(), "123456789") << "input is ignored while checking";
    verificacion.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return page->resultadoVisible(); }));
    EXPECT_EQ(service.requests("POST", "/gimnasio/tablet/verificar").size(), 1u);
    // The DNI is sent as a JSON string, not as a number.
    EXPECT_EQ(service.requests("POST", "/gimnasio/tablet/verificar").back().body, R"({"dni":"123456789"})");
    EXPECT_FALSE(page->verificando());
    // The number is cleared by the time the result shows, so the next person starts from an empty
    // field.
    EXPECT_EQ(page->dni(), "");

    digitos(page, "5");
    EXPECT_FALSE(page->resultadoVisible()) << "any key returns to the keypad";
    EXPECT_EQ(page->dni(), "") << "and is not typed";
    // An empty number is drawn as one space, while dni() itself is empty.
    EXPECT_EQ(child<QLabel>(QStringLiteral("dni"))->text(), " ");
}

TEST_F(ModoIngresoTest, ResultViewsErrorsAndTheSixSecondReturn) {
    auto *page = abrir();
    // One scripted answer with the view it must lead to. An empty `saludo` means that the greeting
    // is hidden.
    struct Caso {
        Answer respuesta;
        QColor color;
        QString saludo, titulo;
        QStringList detalles;
    };
    // Green and red are kept for a real verdict. Amber covers the cases without one: 429, 500, a
    // dropped connection, and a successful answer that lacks "aprobado", which must not pass as a
    // refusal. A 500 is worded like a lost connection, and 429 has its own text.
    const Caso casos[] = {
        {Answer::json({{"aprobado", true}, {"nombre", "Ana"}, {"servicio", "Pilates"}, {"dias_restantes", 0}, {"ingresos_restantes", 1}}),
         palette::statusGreen, "Hola, Ana", "Ingreso aprobado", {"Pilates", "Tu servicio vence hoy.", "Te queda 1 ingreso."}},
        {Answer::json({{"aprobado", true}}), palette::statusGreen, "", "Ingreso aprobado", {}},
        {Answer::json({{"aprobado", false}, {"motivo", "no_encontrado"}}), palette::statusRed, "", "Ingreso no aprobado",
         {"No encontramos ese DNI.", "Pasá por recepción."}},
        {Answer::json(429, {{"message", "x"}}), palette::statusAmber, "", "No pudimos verificar",
         {"Demasiados intentos. Esperá un minuto.", "Pasá por recepción."}},
        {Answer::json(500, {{"message", "x"}}), palette::statusAmber, "", "No pudimos verificar", {"Sin conexión.", "Pasá por recepción."}},
        {Answer::dropped(), palette::statusAmber, "", "No pudimos verificar", {"Sin conexión.", "Pasá por recepción."}},
        {Answer::json({{"nombre", "Ana"}}), palette::statusAmber, "", "No pudimos verificar",
         {"Respuesta inválida del servidor.", "Pasá por recepción."}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo.toStdString() + " " + c.detalles.join("|").toStdString());
        service.on("POST", "/gimnasio/tablet/verificar", c.respuesta);
        // Typed again in each pass, since the result view has cleared the previous number.
        digitos(page, "30123456");
        tecla(page, Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([&] { return page->resultadoVisible(); }));
        EXPECT_FALSE(page->verificando());
        auto *vista = page->findChild<ResultadoView *>();
        EXPECT_EQ(vista->color(), c.color);
        auto *saludo = child<QLabel>(QStringLiteral("saludo"));
        // A hidden label may still hold text, so visibility is checked before the text is
        // compared.
        EXPECT_EQ(saludo->isVisible() ? saludo->text() : QString(), c.saludo);
        EXPECT_EQ(titulo(), c.titulo);
        EXPECT_EQ(detalles(), c.detalles);
        // 5900 ms leave the result in place and the next 100 ms, making 6000, take it away. The
        // change happens within advance, so nothing has to be awaited.
        timers.advance(5900ms);
        EXPECT_TRUE(page->resultadoVisible());
        timers.advance(100ms);
        EXPECT_FALSE(page->resultadoVisible()) << "back to the keypad after 6 s";
    }

    // A tap on the result view returns at once; a new result restarts the 6 s.
    service.on("POST", "/gimnasio/tablet/verificar", Answer::json({{"aprobado", true}}));
    digitos(page, "30123456");
    tecla(page, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return page->resultadoVisible(); }));
    QTest::mouseClick(page->findChild<ResultadoView *>(), Qt::LeftButton);
    EXPECT_FALSE(page->resultadoVisible());
    // The tap must also cancel the pending return. A timer left behind would fire during a later
    // result and cut its six seconds short.
    EXPECT_TRUE(timers.pending().empty());
}

// The refusal is tried on both routes: the brand, requested as the page opens, and the check,
// requested after a number is entered.
TEST_F(ModoIngresoTest, ARefusedTokenLeavesTheKiosk) {
    for (const char *ruta : {"/gimnasio/tablet/marca", "/gimnasio/tablet/verificar"}) {
        SCOPED_TRACE(ruta);
        // The previous pass removed the token, so it is put back for this one.
        fakes.secureStore->values.insert(QStringLiteral("tablet_token"), QStringLiteral("kiosk-1"));
        service.on("GET", "/gimnasio/tablet/marca", Answer::json({{"nombre", "Gym"}}));
        // Must come after the good brand answer. In the brand pass it replaces that answer on the
        // same route, and the other order would undo the 401.
        service.on(std::string(ruta) == "/gimnasio/tablet/marca" ? "GET" : "POST", ruta, Answer::json(401, {{"message", "no"}}));
        auto *page = abrir();
        // `page` is used in this pass only; in the brand pass the kiosk may already have left by
        // now.
        if (std::string(ruta) == "/gimnasio/tablet/verificar") {
            digitos(page, "30123456");
            tecla(page, Qt::Key_Return);
        }
        ASSERT_TRUE(test::waitUntil([&] { return top<ModoIngresoScreen>() == nullptr; }));
        EXPECT_FALSE(fakes.secureStore->values.contains(QStringLiteral("tablet_token")));
        // The kiosk is replaced, not covered: a single page remains on the stack.
        EXPECT_EQ(pages()->depth(), 1);
        pages()->replaceAll(new QWidget);
        test::processEvents();
    }
    EXPECT_FALSE(fakes.wakeLock->on) << "the wake lock ends with the kiosk";
}

TEST_F(ModoIngresoTest, TheExitDialogNeedsAnAdministrator) {
    auto *page = abrir();
    // A close event starts out accepted, so a window that did nothing would let it through.
    // Sending it by hand shows the decision without really closing anything.
    QCloseEvent cierre;
    QApplication::sendEvent(page->window(), &cierre);
    EXPECT_FALSE(cierre.isAccepted()) << "the window cannot be closed while the kiosk is shown";

    struct Caso {
        Answer respuesta;
        QString error;
    };
    // A 401 on this route means wrong credentials in the dialog. It gives the same text as 422 and
    // keeps the kiosk open, unlike a 401 on the brand or check route, which ends it.
    const Caso casos[] = {{Answer::json(422, {{"message", "x"}}), "Usuario o contraseña incorrectos, o no es administrador."},
                          {Answer::json(401, {{"message", "x"}}), "Usuario o contraseña incorrectos, o no es administrador."},
                          {Answer::json(429, {{"message", "x"}}), "Demasiados intentos. Esperá un minuto."},
                          {Answer::dropped(), "No se pudo conectar."}};
    clickShown(QStringLiteral("salir"));
    ASSERT_TRUE(waitDialog<SalirDialog>());
    EXPECT_EQ(dialog<SalirDialog>()->titulo()->text(), "Salir del modo ingreso");
    for (const Caso &c : casos) {
        service.on("POST", "/gimnasio/tablet/salir", c.respuesta);
        // The e-mail is typed with outer spaces and the password with an inner one. The body
        // checked after the loop has the first trimmed and the second untouched.
        typeShown(QStringLiteral("email"), QStringLiteral("  admin@gym.ar "));
        typeShown(QStringLiteral("password"), QStringLiteral("se cret"));
        clickShown(QStringLiteral("confirmarSalida"));
        ASSERT_TRUE(test::waitUntil([&] {
            // The field may not be found at the moment of a poll, so the pointer is tested before
            // its error text is read.
            auto *password = shown<AppTextField>(QStringLiteral("password"));
            return password && password->errorText() == c.error;
        }));
        EXPECT_TRUE(dialog<SalirDialog>()) << "the dialog stays for another try";
        EXPECT_TRUE(shown<QPushButton>(QStringLiteral("confirmarSalida"))->isEnabled());
        // The message is seen: the field has the room for its error lines.
        test::processEvents();
        auto *password = shown<AppTextField>(QStringLiteral("password"));
        EXPECT_FALSE(password->errorLines().isEmpty());
        // heightForWidth gives the height needed once the message wraps at the current width; a
        // smaller field would cut the error off.
        EXPECT_GE(password->height(), password->heightForWidth(password->width())) << c.error.toStdString();
    }
    test::grabToPng(dialog<SalirDialog>(), QStringLiteral("salir_modo_ingreso_error"));
    EXPECT_EQ(service.requests("POST", "/gimnasio/tablet/salir").back().body, R"({"email":"admin@gym.ar","password":"se cret"})");
    // A QPointer turns null if the field is deleted with its dialog. Both outcomes are accepted
    // below: the field is gone, or it still exists and is empty.
    QPointer<QLineEdit> clave = shown<AppTextField>(QStringLiteral("password"))->lineEdit();
    clickShown(QStringLiteral("cancelar"));
    waitNoDialog();
    EXPECT_TRUE(top<ModoIngresoScreen>()) << "cancelling keeps the kiosk";
    if (clave) {
        EXPECT_EQ(clave->text(), "") << "the password is not kept";
    }

    // A success without a body is enough to leave the kiosk.
    service.on("POST", "/gimnasio/tablet/salir", Answer::empty());
    clickShown(QStringLiteral("salir"));
    ASSERT_TRUE(waitDialog<SalirDialog>());
    typeShown(QStringLiteral("email"), QStringLiteral("admin@gym.ar"));
    typeShown(QStringLiteral("password"), QStringLiteral("pw"));
    clickShown(QStringLiteral("confirmarSalida"));
    ASSERT_TRUE(test::waitUntil([&] { return top<ModoIngresoScreen>() == nullptr; }));
    // Leaving through the dialog also forgets the tablet's token.
    EXPECT_FALSE(fakes.secureStore->values.contains(QStringLiteral("tablet_token")));
    QCloseEvent otroCierre;
    QApplication::sendEvent(pages()->window(), &otroCierre);
    EXPECT_TRUE(otroCierre.isAccepted()) << "out of the kiosk the window closes again";
}

TEST_F(ModoIngresoTest, LayoutsBrandAndScreens) {
    // Set before the page opens, because the brand answer below sends the kiosk to this address.
    service.on("GET", "/logo.png", Answer::text(404, "no"));
    service.on("GET", "/gimnasio/tablet/marca",
               Answer::json({{"nombre", "Gimnasio Aconcagua"}, {"logo_url", service.baseUrl().toStdString() + "/logo.png"}}));
    service.on("POST", "/gimnasio/tablet/verificar",
               Answer::json({{"aprobado", true}, {"nombre", "Ana Paz"}, {"servicio", "Pilates 8 clases"}, {"dias_restantes", 3},
                             {"ingresos_restantes", 5}}));
    auto *page = abrir(QSize(1000, 700));
    // The brand arrives after the page is shown, so the name is awaited; top() is checked for null
    // on each poll.
    ASSERT_TRUE(test::waitUntil([&] {
        auto *nombre = pages()->top() ? pages()->top()->findChild<QLabel *>(QStringLiteral("nombreGimnasio")) : nullptr;
        return nombre && nombre->text() == "Gimnasio Aconcagua";
    }));
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/logo.png").size() == 1; }));
    // Lets the page handle the failed download before the icon is checked.
    test::processEvents();
    EXPECT_FALSE(page->findChild<MarcaView *>()->conLogo()) << "a logo that cannot be had leaves the icon";
    // The wide 1000x700 window puts the parts side by side with the large brand; the tall 800x900
    // one, further down, does neither.
    EXPECT_TRUE(page->ladoALado());
    EXPECT_TRUE(page->findChild<MarcaView *>()->grande());
    // Seven digits, the shortest number that can be checked.
    digitos(page, "3012345");
    test::grabToPng(pages()->window(), "modo_ingreso_1000x700");
    tecla(page, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return page->resultadoVisible(); }));
    test::grabToPng(pages()->window(), "modo_ingreso_1000x700_resultado");
    // Returns to the keypad, since a key pressed on the result view would be swallowed instead of
    // typed.
    timers.advance(6s);

    // The open page is resized, not reopened, so it must rearrange itself while running.
    pages()->window()->resize(800, 900);
    test::processEvents();
    EXPECT_FALSE(page->ladoALado());
    EXPECT_FALSE(page->findChild<MarcaView *>()->grande());
    // The number is entered in two parts so that the picture shows it incomplete; "30123" and
    // "456" then make the eight digits that are sent.
    digitos(page, "30123");
    test::grabToPng(pages()->window(), "modo_ingreso_800x900");
    service.on("POST", "/gimnasio/tablet/verificar", Answer::json({{"aprobado", false}, {"motivo", "vencida"}, {"nombre", "Ana Paz"}}));
    digitos(page, "456");
    tecla(page, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return page->resultadoVisible(); }));
    test::grabToPng(pages()->window(), "modo_ingreso_800x900_rechazado");
    // Looked at while the refused result is showing, so its labels are among those checked for
    // rendered markup.
    EXPECT_EQ(test::richTextRendered(page), QStringList());
}
