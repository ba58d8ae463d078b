// The sign-in page: submit rules, the busy state, failure messages, the browser sign-in slots
// and the way home.
#include "screens/login/login_screen.h"

#include "app/screens/pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/widgets/primary_button.h"
#include "screens/home/home_screen.h"
#include "screens/login/auth_layout.h"
#include "screens/login/forgot_password_screen.h"
#include "screens/login/login_error.h"
#include "screens/login/login_google_button.h"
#include "screens/login/select_business_screen.h"
#include "screens/register/register_screen.h"
#include "services/deep_link_service.h"

#include <QToolButton>

using namespace std::chrono_literals;
using test::Answer;
using test::signedIn;
using test::userJson;

namespace {

class Login : public test::PagesFixture {
protected:
    LoginScreen *openLogin() {
        settled();
        return open(new LoginScreen);
    }
};

} // namespace

TEST_F(Login, SubmitSendsTheTrimmedEmailAndThePasswordAsTypedOnlyWhenBothAreFilled) {
    openLogin();
    service.on("POST", "/login", Answer::json(401, {{"message", "Credenciales incorrectas."}}));
    struct Case {
        const char *name;
        QString email, password;
        bool sent;
    };
    const Case cases[] = {
        {"blank e-mail", "   ", "secreta", false},
        {"no password", "ana@gym.com", "", false},
        {"blanks kept in the password", "  ana@gym.com ", " mi clave ", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRequests();
        type("email", c.email);
        type("password", c.password);
        click("ingresar");
        if (!c.sent) {
            EXPECT_TRUE(waitForMessage("Completá tu email y tu contraseña."));
            test::processEvents();
            EXPECT_TRUE(service.requests().empty());
            continue;
        }
        ASSERT_TRUE(service.waitForRequests(1));
        const auto body = service.last().json();
        EXPECT_EQ(body["email"], "ana@gym.com");
        EXPECT_EQ(body["password"], " mi clave ");
        EXPECT_TRUE(waitForMessage("Credenciales incorrectas."));
    }
}

TEST_F(Login, EnterInThePasswordFieldSubmits) {
    openLogin();
    service.on("POST", "/login", Answer::json(signedIn()));
    type("email", "ana@gym.com");
    type("password", "secreta");
    QTest::keyClick(child<AppTextField>("password")->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(Login, WhileSigningInBothButtonsAreDisabledThenHomeReplacesThePage) {
    openLogin();
    test::CompuertaPorTurnos ingreso;
    service.on("POST", "/login", ingreso.retener(Answer::json(signedIn())));
    type("email", "ana@gym.com");
    type("password", "secreta");
    click("ingresar");
    ASSERT_TRUE(test::waitUntil([&] {
        auto *b = shown<PrimaryButton>("ingresar");
        return b && b->isBusy();
    }));
    EXPECT_FALSE(child<PrimaryButton>("ingresar")->isEnabled());
    EXPECT_FALSE(child<LoginGoogleButton>("google")->isEnabled());
    ingreso.abrir();
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(nav->depth(), 1); // replaced, not covered
}

TEST_F(Login, FailuresShowTheirMessageOnceEvenWhenTheNextAttemptIsRunning) {
    openLogin();
    test::CompuertaPorTurnos segundo;
    service.on("POST", "/login",
               segundo.retenerEnTurno({Answer::json(422, {{"message", "Datos inválidos."},
                                                          {"errors", {{"email", {"El email no está registrado."}}}}}),
                                       Answer::json(429, {{"message", "Too Many Attempts."}})},
                                      1));
    type("email", "ana@gym.com");
    type("password", "secreta");
    click("ingresar");
    ASSERT_TRUE(waitForMessage("El email no está registrado."));
    click("ingresar");
    // The running attempt carries the earlier failure: it is not shown again.
    ASSERT_TRUE(test::waitUntil([&] { return auth().isLoading(); }));
    test::processEvents();
    EXPECT_EQ(messages(), QStringList{"El email no está registrado."});
    segundo.abrir();
    EXPECT_TRUE(waitForMessage("Demasiados intentos. Esperá un minuto y probá de nuevo."));
    EXPECT_EQ(messages().size(), 2);
}

namespace login_keychain_log {
QStringList lines;
void capture(QtMsgType, const QMessageLogContext &, const QString &message) { lines << message; }
} // namespace login_keychain_log

TEST_F(Login, WithoutAKeychainTheMessageNamesItAndTheKeychainErrorIsLoggedWithoutTheToken) {
    openLogin();
    fakes.secureStore->failWrites = true;
    service.on("POST", "/login", Answer::json(signedIn("tok-secreto-123")));
    type("email", "ana@gym.com");
    type("password", "secreta");
    login_keychain_log::lines.clear();
    auto *previous = qInstallMessageHandler(login_keychain_log::capture);
    click("ingresar");
    const bool shown = waitForMessage(login_error::kLlaveroNoDisponible);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(shown) << messages().join('\n').toStdString();
    EXPECT_TRUE(messages().first().startsWith("No se pudo guardar la sesión en el llavero del sistema."));
    const QString log = login_keychain_log::lines.join('\n');
    EXPECT_TRUE(log.contains("keychain write failed")) << log.toStdString();
    EXPECT_FALSE(log.contains("tok-secreto-123"));
    EXPECT_FALSE(fakes.secureStore->values.contains("auth_token"));
    EXPECT_TRUE(top<LoginScreen>());
    EXPECT_FALSE(auth().valueOrNull() && auth().valueOrNull()->has_value());
}

TEST_F(Login, PasswordToggleShowsAndHidesIt) {
    openLogin();
    auto *password = child<AppTextField>("password");
    auto *toggle = child<QToolButton>("verClave");
    EXPECT_TRUE(password->isObscured());
    EXPECT_EQ(toggle->toolTip(), "Ver contraseña");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(password->isObscured());
    EXPECT_EQ(toggle->toolTip(), "Ocultar contraseña");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(password->isObscured());
}

TEST_F(Login, GoogleOpensTheBrowserAndTheSlotsReachThisPage) {
    openLogin();
    click("google");
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.urlLauncher->opened.empty(); }));
    EXPECT_EQ(fakes.urlLauncher->opened.back().toString(),
              service.baseUrl() + "/auth/google/redirect?producto=gimnasio");

    ASSERT_TRUE(DeepLinkService::onError);
    DeepLinkService::onError(QStringLiteral("El ingreso con Google venció. Probá de nuevo."));
    EXPECT_TRUE(waitForMessage("El ingreso con Google venció. Probá de nuevo."));

    service.on("GET", "/me", Answer::json(userJson()));
    ASSERT_TRUE(DeepLinkService::onToken);
    DeepLinkService::onToken(QStringLiteral("tok-google"));
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(service.requests("GET", "/me").back().header("authorization"), "Bearer tok-google");
    EXPECT_EQ(fakes.secureStore->values.value("auth_token"), "tok-google");
    // The page went away and emptied its slots.
    test::processEvents();
    EXPECT_FALSE(DeepLinkService::onToken);
    EXPECT_FALSE(DeepLinkService::onTenantSelection);
    EXPECT_FALSE(DeepLinkService::onError);
}

TEST_F(Login, AnOlderPageGoingAwayLeavesTheNewPagesSlots) {
    settled();
    auto *old = new LoginScreen;
    auto *fresh = open(new LoginScreen);
    delete old;
    EXPECT_TRUE(DeepLinkService::onToken);
    nav->replace(new QWidget);
    test::processEvents();
    (void)fresh;
    EXPECT_FALSE(DeepLinkService::onToken);
}

TEST_F(Login, ABrowserSignInUnderTheResetPageGoesHomeWhenTheSignInPageIsBackOnTop) {
    openLogin();
    click("olvide");
    ASSERT_TRUE(top<ForgotPasswordScreen>());
    service.on("GET", "/me", Answer::json(userJson()));
    DeepLinkService::onToken(QStringLiteral("tok-google"));
    ASSERT_TRUE(test::waitUntil([&] { return auth().isData() && auth().value().has_value(); }));
    test::processEvents();
    EXPECT_TRUE(top<ForgotPasswordScreen>()); // signed in without leaving the reset page
    click("atras");
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(nav->depth(), 1);
}

TEST_F(Login, TheRegistrationPageOpensOnTop) {
    openLogin();
    click("registrar");
    EXPECT_TRUE(top<RegisterScreen>());
    EXPECT_EQ(nav->depth(), 2);
}

TEST_F(Login, Screenshots) {
    openLogin();
    type("email", "recepcion@gimnasio.com");
    type("password", "secreta");
    test::processEvents();
    test::grabToPng(nav.get(), "login_1280x800");
    EXPECT_TRUE(nav->top()->findChild<AuthLayout *>()->isWide());
    nav->resize(800, 900);
    test::processEvents();
    EXPECT_FALSE(nav->top()->findChild<AuthLayout *>()->isWide());
    test::grabToPng(nav.get(), "login_800x900");
}
