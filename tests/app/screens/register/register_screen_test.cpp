// The registration page: what it sends, when it refuses to send, and where the service's
// messages show.
#include "screens/register/register_screen.h"

#include "app/screens/pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/widgets/primary_button.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"
#include "screens/register/condicion_iva_dropdown.h"
#include "screens/register/contrato_checkbox.h"
#include "services/deep_link_service.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>

using namespace std::chrono_literals;
using test::Answer;
using test::signedIn;

namespace {

// Drives the registration page through a fake service: a test opens the page from the sign-in
// page, fills it by field key, presses "crear" and then checks the recorded requests, the floating
// message and the text under each field. The helpers find widgets on the page on top, so
// openRegister has to run before fill, chooseVat or tickContract. Answers are registered on the
// service before the step that triggers the request. The successful paths end by checking the
// depth of the navigator, which shows that no earlier page was left beneath.
class Register : public test::PagesFixture {
protected:
    // Goes through the sign-in page instead of opening the registration page directly, so that a
    // page lies beneath it. The depth checks and the browser sign-in test depend on that.
    RegisterScreen *openRegister() {
        settled();
        open(new LoginScreen);
        click("registrar");
        return top<RegisterScreen>();
    }
    // Leaves the VAT status and the contract alone, so each test decides about them. The stray
    // spaces are there to be trimmed, except in the two passwords, which must be sent untouched.
    // The passwords also differ, and the request is still expected: the page leaves that
    // comparison to the service.
    void fill() {
        type("nombre_comercio", "  Gym Centro  ");
        type("titular", "Ana Pérez ");
        type("direccion", "Av. Siempre Viva 742");
        type("cuit", "20-12345678-9");
        type("telefono_contacto", "351 555 1234");
        type("name", "Ana");
        type("email", " ana@gym.com");
        type("password", " clave 1");
        type("password_confirmation", " clave 2");
    }
    // Triggers the menu entry without opening the menu. The index must exist in it; index 1 is the
    // one sent as "responsable_inscripto".
    void chooseVat(int index) { child<CondicionIvaDropdown>("condicion_iva")->menu()->actions().at(index)->trigger(); }
    // Takes the wanted state rather than toggling, so a call that asks for the present state does
    // nothing.
    void tickContract(bool on) {
        auto *box = child<ContratoCheckbox>("contrato")->findChild<QCheckBox *>("acepto");
        // A check box reacts only over its indicator and text, and the centre of a wide one may
        // fall outside them. A point 8 pixels from the left edge, at half height, lands on the
        // indicator.
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    QString fieldError(const QString &key) { return child<AppTextField>(key)->errorText(); }
    QString contractError() { return child<ContratoCheckbox>("contrato")->errorText(); }
};

} // namespace

TEST_F(Register, TheVatStatusIsAskedFirstThenTheContract) {
    openRegister();
    fill();
    // Both the VAT status and the contract are missing here, but only the first is reported; the
    // contract message has to wait for a later press.
    click("crear");
    EXPECT_EQ(child<CondicionIvaDropdown>("condicion_iva")->errorText(), "Elegí tu condición frente al IVA.");
    EXPECT_TRUE(waitForMessage("Revisá los datos ingresados."));
    EXPECT_EQ(contractError(), "");

    chooseVat(1);
    click("crear");
    EXPECT_EQ(contractError(), "Tenés que aceptar el contrato para crear tu gimnasio.");
    // The record is left as it was.
    EXPECT_EQ(child<CondicionIvaDropdown>("condicion_iva")->errorText(), "Elegí tu condición frente al IVA.");
    // Ticking clears the contract message at once, and unticking does not bring it back: only
    // another press of "crear" checks the contract again.
    tickContract(true);
    EXPECT_EQ(contractError(), "");
    tickContract(false);
    EXPECT_EQ(contractError(), "");
    // Lets queued work run first, so that a request sent late would also be caught by the check
    // for none.
    test::processEvents();
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Register, SendsTheTrimmedDataAndEndsOnHomeAsTheOnlyPage) {
    openRegister();
    test::grabToPng(nav.get(), "register_1280x800");
    test::CompuertaPorTurnos alta;
    // The answer is held back so that the busy state of the button lasts long enough to be seen.
    // Without the gate the page could already be gone when the test looks.
    service.on("POST", "/register", alta.retener(Answer::json(signedIn("tok-r"))));
    fill();
    chooseVat(1);
    tickContract(true);
    click("crear");
    ASSERT_TRUE(test::waitUntil([&] {
        auto *b = shown<PrimaryButton>("crear");
        return b && b->isBusy();
    }));
    alta.abrir();
    ASSERT_TRUE(waitForTop<HomeScreen>());
    // One page means that both the registration page and the sign-in page under it were removed,
    // so there is no way back to them.
    EXPECT_EQ(nav->depth(), 1);
    const auto body = service.requests("POST", "/register").back().json();
    EXPECT_EQ(body["nombre_comercio"], "Gym Centro");
    EXPECT_EQ(body["titular"], "Ana Pérez");
    // No field was typed for this key; the page adds the value itself.
    EXPECT_EQ(body["rubro"], "Gimnasio");
    EXPECT_EQ(body["direccion"], "Av. Siempre Viva 742");
    EXPECT_EQ(body["cuit"], "20-12345678-9");
    EXPECT_EQ(body["condicion_iva"], "responsable_inscripto");
    EXPECT_EQ(body["telefono_contacto"], "351 555 1234");
    EXPECT_EQ(body["name"], "Ana");
    EXPECT_EQ(body["email"], "ana@gym.com");
    EXPECT_EQ(body["password"], " clave 1");
    EXPECT_EQ(body["password_confirmation"], " clave 2");
}

TEST_F(Register, FailuresBecomeARecordWithFieldMessagesUnderTheirFields) {
    openRegister();
    fill();
    chooseVat(2);
    tickContract(true);
    // An expected result lists only the fields that should carry a message. The loop requires the
    // remaining text fields to be empty.
    struct Case {
        const char *name;
        Answer answer;
        QString message;
        std::map<QString, QString> fields;
    };
    // In the first row the email has two messages and only the first is shown. The 429 row also
    // brings a field error, yet its fixed text replaces the service's message and no field is
    // marked. The last row is a 201 with an empty token, which counts as a failure although the
    // status says success.
    const Case cases[] = {
        {"422", Answer::json(422, {{"message", "Los datos no son válidos."},
                                   {"errors", {{"cuit", {"El CUIT ya está registrado."}},
                                               {"email", {"El email ya está en uso.", "otro"}},
                                               {"password_confirmation", {"No coinciden."}}}}}),
         "Los datos no son válidos.",
         {{"cuit", "El CUIT ya está registrado."},
          {"email", "El email ya está en uso."},
          {"password_confirmation", "No coinciden."}}},
        {"422 without message", Answer::json(422, {{"errors", {{"titular", {"Falta el titular."}}}}}),
         "Revisá los datos ingresados.", {{"titular", "Falta el titular."}}},
        {"no connection", Answer::dropped(), "No se pudo conectar con el servidor. Revisá tu conexión.", {}},
        {"429", Answer::json(429, {{"message", "Too Many Attempts."}, {"errors", {{"email", {"x"}}}}}),
         "Demasiados intentos. Esperá un minuto y probá de nuevo.", {}},
        {"not a request failure", Answer::json(201, {{"token", ""}, {"user", test::userJson()}}),
         "No pudimos crear tu gimnasio. Probá de nuevo.", {}},
    };
    // The rows share one page, so each starts with what the previous one left. The message under
    // "titular" from the second row must be gone in the third, which proves that old field errors
    // are cleared.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.on("POST", "/register", c.answer);
        click("crear");
        ASSERT_TRUE(waitForMessage(c.message)) << messages().join(" | ").toStdString();
        // The message alone does not prove that the attempt is over. Waiting for both the session
        // and the button to be idle lets the next row press a button that responds.
        ASSERT_TRUE(test::waitUntil([&] {
            auto *crear = shown<PrimaryButton>("crear");
            return !auth().isLoading() && crear && !crear->isBusy();
        }));
        for (const QString key : {"nombre_comercio", "titular", "direccion", "cuit", "telefono_contacto", "name",
                                  "email", "password", "password_confirmation"}) {
            const auto it = c.fields.find(key);
            EXPECT_EQ(fieldError(key), it == c.fields.end() ? QString() : it->second) << key.toStdString();
        }
        EXPECT_EQ(child<CondicionIvaDropdown>("condicion_iva")->errorText(), "");
        EXPECT_TRUE(top<RegisterScreen>());
        // The conversion to std::string compares the text; two const char pointers would be
        // compared by address. This row is captured because it marks three fields at once.
        if (std::string(c.name) == "422") test::grabToPng(nav.get(), "register_errors");
    }
    // The events are processed after the resize so that the new layout is in place before the
    // capture.
    nav->resize(800, 900);
    test::processEvents();
    test::grabToPng(nav.get(), "register_800x900");
}

TEST_F(Register, TheContractLinkOpensTheContractPage) {
    openRegister();
    auto *line = child<ContratoCheckbox>("contrato")->findChild<QLabel *>("enlace");
    // Emitting the signal stands in for a click on the link, so the test does not depend on where
    // the link is drawn inside the label.
    Q_EMIT line->linkActivated(QStringLiteral("contrato"));
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.urlLauncher->opened.empty(); }));
    EXPECT_EQ(fakes.urlLauncher->opened.back(), QUrl(service.baseUrl() + "/contrato"));
}

TEST_F(Register, ABrowserSignInCompletedMeanwhileEndsOnHomeAsTheOnlyPage) {
    openRegister();
    // Only a token arrives from the browser, so the user's data must be ready to be served before
    // the token is handed over.
    service.on("GET", "/me", Answer::json(test::userJson()));
    ASSERT_TRUE(DeepLinkService::onToken); // the sign-in page beneath still holds the slots
    DeepLinkService::onToken(QStringLiteral("tok-google"));
    ASSERT_TRUE(waitForTop<HomeScreen>());
    // The sign-in is completed by the page beneath, yet the registration page above it has to go
    // as well.
    EXPECT_EQ(nav->depth(), 1);
}
