// The password reset page: its states and failures.
#include "screens/login/forgot_password_screen.h"

#include "app/screens/pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/widgets/primary_button.h"
#include "screens/login/login_screen.h"

using namespace std::chrono_literals;
using test::Answer;

namespace {
class ForgotPassword : public test::PagesFixture {
protected:
    ForgotPasswordScreen *openReset() {
        settled();
        open(new LoginScreen);
        click("olvide");
        return top<ForgotPasswordScreen>();
    }
};
} // namespace

TEST_F(ForgotPassword, AnEmptyEmailDoesNothing) {
    auto *page = openReset();
    ASSERT_TRUE(page);
    type("email", "   ");
    click("enviar");
    test::processEvents();
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(page->isSent());
}

TEST_F(ForgotPassword, SendsTheTrimmedEmailAndShowsTheConfirmation) {
    auto *page = openReset();
    test::grabToPng(nav.get(), "forgot_password");
    test::CompuertaPorTurnos envio;
    service.on("POST", "/forgot-password", envio.retener(Answer::json({{"message", "ok"}})));
    type("email", "  ana@gym.com ");
    QTest::keyClick(child<AppTextField>("email")->lineEdit(), Qt::Key_Return); // the done action sends
    ASSERT_TRUE(test::waitUntil([&] {
        auto *b = shown<PrimaryButton>("enviar");
        return b && b->isBusy();
    }));
    envio.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return page->isSent(); }));
    EXPECT_EQ(service.last().body, R"({"email":"ana@gym.com"})");
    EXPECT_FALSE(child<PrimaryButton>("enviar")->isBusy());
    EXPECT_FALSE(auth().isLoading()); // the sign-in state is not involved
    test::grabToPng(nav.get(), "forgot_password_sent");
    click("volver");
    EXPECT_TRUE(waitForTop<LoginScreen>());
}

TEST_F(ForgotPassword, FailuresKeepTheForm) {
    auto *page = openReset();
    struct Case {
        const char *name;
        Answer answer;
        QString message;
    };
    const Case cases[] = {
        {"no connection", Answer::dropped(), "No se pudo conectar con el servidor. Revisá tu conexión."},
        {"429", Answer::json(429, {{"message", "x"}}), "Demasiados intentos. Esperá un minuto y probá de nuevo."},
        {"422", Answer::json(422, {{"message", "m"}, {"errors", {{"email", {"El email no es válido."}}}}}),
         "El email no es válido."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.on("POST", "/forgot-password", c.answer);
        type("email", "ana@gym.com");
        click("enviar");
        EXPECT_TRUE(waitForMessage(c.message));
        ASSERT_TRUE(test::waitUntil([&] {
            auto *b = shown<PrimaryButton>("enviar");
            return b && !b->isBusy();
        }));
        EXPECT_FALSE(page->isSent());
    }
}

TEST_F(ForgotPassword, ClosingThePageWhileSendingIsHarmless) {
    openReset();
    test::CompuertaPorTurnos envio;
    service.on("POST", "/forgot-password", envio.retener(Answer::json({{"message", "ok"}})));
    type("email", "ana@gym.com");
    click("enviar");
    ASSERT_TRUE(service.waitForRequests(1));
    click("atras");
    ASSERT_TRUE(waitForTop<LoginScreen>());
    envio.abrir();
    test::waitUntil([] { return false; }, 400ms);
    EXPECT_TRUE(top<LoginScreen>());
    EXPECT_TRUE(messages().isEmpty());
}
