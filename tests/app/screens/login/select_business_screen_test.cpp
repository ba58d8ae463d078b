// The business choice: opened by the sign-in page (also while it is covered), dropped by going
// back, and ending on the home page as the only page.
#include "screens/login/select_business_screen.h"

#include "app/screens/pages_fixture.h"
#include "screens/home/home_screen.h"
#include "screens/login/forgot_password_screen.h"
#include "screens/login/login_screen.h"
#include "services/deep_link_service.h"

using namespace std::chrono_literals;
using test::Answer;
using test::signedIn;
using test::tenantChoice;

namespace {

class SelectBusiness : public test::PagesFixture {
protected:
    void signInWithChoice() {
        type("email", "ana@gym.com");
        type("password", "secreta");
        click("ingresar");
    }
    QStringList cards() const {
        QStringList names;
        if (!nav->top()) return names;
        for (auto *b : nav->top()->findChildren<QAbstractButton *>())
            if (b->objectName().startsWith("negocio:") && !b->isHidden()) names << b->text();
        return names;
    }
};

} // namespace

TEST_F(SelectBusiness, ChoosingABusinessLeavesHomeAsTheOnlyPage) {
    settled();
    open(new LoginScreen);
    service.on("POST", "/login", std::vector<Answer>{Answer::json(tenantChoice()), Answer::json(signedIn()).after(300ms)});
    signInWithChoice();
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    EXPECT_EQ(nav->depth(), 2);
    ASSERT_TRUE(test::waitUntil([&] { return cards() == QStringList{"Sede Norte", "Sede Sur"}; }));
    test::grabToPng(nav.get(), "select_business");

    click("negocio:t2");
    // While it runs the cards cannot be tapped.
    ASSERT_TRUE(test::waitUntil([&] {
        auto *card = nav->top()->findChild<QAbstractButton *>("negocio:t1");
        return card && !card->isEnabled();
    }));
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(nav->depth(), 1);
    const auto body = service.last().json();
    EXPECT_EQ(body["tenant_id"], "t2");
    EXPECT_EQ(body["password"], "secreta");
}

TEST_F(SelectBusiness, GoingBackDropsTheChoiceAndSigningInAgainOpensItAgain) {
    settled();
    open(new LoginScreen);
    service.on("POST", "/login", Answer::json(tenantChoice()));
    signInWithChoice();
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    click("atras");
    ASSERT_TRUE(waitForTop<LoginScreen>());
    EXPECT_FALSE(pending().has_value());
    signInWithChoice();
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    EXPECT_EQ(nav->depth(), 2);
}

TEST_F(SelectBusiness, OpensOverThePageThatCoversTheSignInPage) {
    settled();
    open(new LoginScreen);
    click("olvide");
    ASSERT_TRUE(top<ForgotPasswordScreen>());
    ASSERT_TRUE(DeepLinkService::onTenantSelection);
    DeepLinkService::onTenantSelection(QStringLiteral("ticket-1"),
                                       {TenantOption{"t1", "Sede Norte"}, TenantOption{"t2", "Sede Sur"}});
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    EXPECT_EQ(nav->depth(), 3);

    service.on("POST", "/auth/google/select-tenant", Answer::json(signedIn("tok-g")));
    ASSERT_TRUE(test::waitUntil([&] { return cards().size() == 2; }));
    click("negocio:t1");
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(nav->depth(), 1);
    EXPECT_EQ(service.last().json()["ticket"], "ticket-1");
    EXPECT_EQ(service.last().json()["tenant_id"], "t1");
}

TEST_F(SelectBusiness, FailuresAreShownAndAChoiceAskedAgainLeavesNoCards) {
    settled();
    open(new LoginScreen);
    service.on("POST", "/login",
               std::vector<Answer>{Answer::json(tenantChoice()), Answer::json(429, {{"message", "x"}}),
                                   Answer::json(tenantChoice())});
    signInWithChoice();
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    ASSERT_TRUE(test::waitUntil([&] { return cards().size() == 2; }));
    click("negocio:t1");
    EXPECT_TRUE(waitForMessage("Demasiados intentos. Esperá un minuto y probá de nuevo."));
    ASSERT_TRUE(test::waitUntil([&] { return cards().size() == 2 && !auth().isLoading(); }));
    click("negocio:t1");
    ASSERT_TRUE(test::waitUntil([&] { return cards().isEmpty() && !auth().isLoading(); }));
    EXPECT_TRUE(top<SelectBusinessScreen>());
    click("atras");
    EXPECT_TRUE(waitForTop<LoginScreen>());
}
