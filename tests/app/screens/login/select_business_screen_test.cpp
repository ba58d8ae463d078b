// The business choice: opened by the sign-in page (also while it is covered), dropped by going
// back, and ending on the home page as the only page.
#include "screens/login/select_business_screen.h"

#include "app/screens/pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "screens/home/home_screen.h"
#include "screens/login/forgot_password_screen.h"
#include "screens/login/login_screen.h"
#include "services/deep_link_service.h"
#include "core/widgets/elided_label.h"

#include <QLabel>

using namespace std::chrono_literals;
using test::Answer;
using test::signedIn;
using test::tenantChoice;

namespace select_business_test {

// Fixture for the tests that reach the business choice from the sign-in page. signInWithChoice
// submits the form, the answer registered for POST /login decides which page follows, and cards
// reads back the names offered on the page on top.
class SelectBusiness : public test::PagesFixture {
protected:
    // Only submits the form: the test must have registered an answer for POST /login before
    // calling it, and waits for the resulting page itself.
    void signInWithChoice() {
        type("email", "ana@gym.com");
        type("password", "secreta");
        click("ingresar");
    }
    // Gives an empty list when there is no page or no card, so it can be polled while pages
    // change. isHidden looks at the card's own flag, so a card under a hidden ancestor still
    // counts.
    QStringList cards() const {
        QStringList names;
        if (!nav->top()) return names;
        for (auto *b : nav->top()->findChildren<QAbstractButton *>())
            if (b->objectName().startsWith("negocio:") && !b->isHidden()) names << b->text();
        return names;
    }
};

} // namespace select_business_test

using select_business_test::SelectBusiness;

TEST_F(SelectBusiness, ChoosingABusinessLeavesHomeAsTheOnlyPage) {
    settled();
    open(new LoginScreen);
    test::CompuertaPorTurnos eleccion;
    // The 1 counts from zero: the first answer passes at once and opens the choice, while the
    // second, the session, is held until abrir().
    service.on("POST", "/login", eleccion.retenerEnTurno({Answer::json(tenantChoice()), Answer::json(signedIn())}, 1));
    signInWithChoice();
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    EXPECT_EQ(nav->depth(), 2);
    ASSERT_TRUE(test::waitUntil([&] { return cards() == QStringList{"Sede Norte", "Sede Sur"}; }));
    test::grabToPng(nav.get(), "select_business");

    click("negocio:t2");
    // While it runs the cards cannot be tapped.
    ASSERT_TRUE(test::waitUntil([&] {
        // Checks the card that was not clicked, so a second business cannot be chosen while the
        // first request is pending.
        auto *card = nav->top()->findChild<QAbstractButton *>("negocio:t1");
        return card && !card->isEnabled();
    }));
    // Released only after the disabled card was seen; earlier, the home page could replace the
    // choice before the check.
    eleccion.abrir();
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(nav->depth(), 1);
    // The last login request is the one sent by the card: the choice repeats the sign-in with the
    // password typed before, plus the tenant.
    const auto body = service.requests("POST", "/login").back().json();
    EXPECT_EQ(body["tenant_id"], "t2");
    EXPECT_EQ(body["password"], "secreta");
}

TEST_F(SelectBusiness, GoingBackDropsTheChoiceAndSigningInAgainOpensItAgain) {
    settled();
    open(new LoginScreen);
    // This one answer serves both sign-ins of the test.
    service.on("POST", "/login", Answer::json(tenantChoice()));
    signInWithChoice();
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    click("atras");
    ASSERT_TRUE(waitForTop<LoginScreen>());
    // Going back must clear the stored choice too, not just remove its page.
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
    // Hands over the choice as a link would, with a ticket in place of an email and password.
    DeepLinkService::onTenantSelection(QStringLiteral("ticket-1"),
                                       {TenantOption{"t1", "Sede Norte"}, TenantOption{"t2", "Sede Sur"}});
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    // Sign-in, forgotten password and choice: the covering page stays in the stack.
    EXPECT_EQ(nav->depth(), 3);

    // A choice that came with a ticket is sent here and not to /login, so registering the answer
    // just before the click is early enough.
    service.on("POST", "/auth/google/select-tenant", Answer::json(signedIn("tok-g")));
    ASSERT_TRUE(test::waitUntil([&] { return cards().size() == 2; }));
    click("negocio:t1");
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(nav->depth(), 1);
    const auto google = service.requests("POST", "/auth/google/select-tenant").back().json();
    EXPECT_EQ(google["ticket"], "ticket-1");
    EXPECT_EQ(google["tenant_id"], "t1");
}

TEST_F(SelectBusiness, FailuresAreShownAndAChoiceAskedAgainLeavesNoCards) {
    settled();
    open(new LoginScreen);
    // Used in order: the form gets the choice, the first tap gets the 429, and the second tap gets
    // a choice once more.
    service.on("POST", "/login",
               std::vector<Answer>{Answer::json(tenantChoice()), Answer::json(429, {{"message", "x"}}),
                                   Answer::json(tenantChoice())});
    signInWithChoice();
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    ASSERT_TRUE(test::waitUntil([&] { return cards().size() == 2; }));
    click("negocio:t1");
    EXPECT_TRUE(waitForMessage("Demasiados intentos. Esperá un minuto y probá de nuevo."));
    // Cards cannot be tapped while a request runs, so the second tap has to wait for loading to
    // end.
    ASSERT_TRUE(test::waitUntil([&] { return cards().size() == 2 && !auth().isLoading(); }));
    click("negocio:t1");
    // A choice in reply to a chosen business leaves the page open without cards; going back is
    // then the way out.
    ASSERT_TRUE(test::waitUntil([&] { return cards().isEmpty() && !auth().isLoading(); }));
    EXPECT_TRUE(top<SelectBusinessScreen>());
    click("atras");
    EXPECT_TRUE(waitForTop<LoginScreen>());
}

namespace select_business_test {

// A business name of a given length and a window to show it in.
struct NombreCaso {
    // Also the test's name suffix, which GoogleTest limits to letters, digits and underscores, and
    // part of the screenshot's name.
    const char *caso;
    int largo;      // characters
    bool espacios;  // words of 9 letters, or one unbroken run
    QSize ventana;
};
// GoogleTest finds this through the argument's namespace, so it must stay beside NombreCaso.
void PrintTo(const NombreCaso &c, std::ostream *os) { *os << c.caso; }

QString nombreDe(const NombreCaso &c) {
    if (c.largo <= 12) return QStringLiteral("Sede Centro").left(c.largo);
    // With spaces, positions 9, 19, 29 and so on are blanks: "abcdefghi klmnopqrs uvwxyzabc".
    // Lengths 60 and 200 therefore end in a blank.
    QString name;
    while (name.size() < c.largo) name += (c.espacios && name.size() % 10 == 9) ? u' ' : QChar(char16_t(u'a' + name.size() % 26));
    return name.left(c.largo);
}

class SelectBusinessNames : public SelectBusiness, public ::testing::WithParamInterface<NombreCaso> {};

} // namespace select_business_test

using select_business_test::NombreCaso;
using select_business_test::SelectBusinessNames;

TEST_P(SelectBusinessNames, EveryCardIsOnScreenAndAClickWhereItShowsSendsTheChoice) {
    const NombreCaso c = GetParam();
    const QString name = select_business_test::nombreDe(c);
    ASSERT_EQ(name.size(), c.largo);
    // Resized before any page opens, so the pages are laid out for the window under test.
    nav->resize(c.ventana);
    settled();
    open(new LoginScreen);
    nlohmann::ordered_json choice = tenantChoice();
    // Only t1 gets the generated name; t2 stays "Sede Sur" and shows how a short card fares beside
    // it.
    choice["tenants"][0]["nombre_comercio"] = name.toStdString();
    service.on("POST", "/login", std::vector<Answer>{Answer::json(choice), Answer::json(signedIn())});
    signInWithChoice();
    ASSERT_TRUE(waitForTop<SelectBusinessScreen>());
    ASSERT_TRUE(test::waitUntil([&] { return cards() == QStringList{name, "Sede Sur"}; }));
    test::processEvents();
    test::grabToPng(nav.get(), QStringLiteral("select_business_%1").arg(QLatin1String(c.caso)));

    QWidget *window = nav->window();
    const QRect screen = window->rect();
    // The whole widget must lie inside the window: in one 640 wide, a widget at x 600 that is 100
    // wide fails.
    auto onScreen = [&](QWidget *w) {
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        return w->isVisible() && !r.isEmpty() && screen.contains(r);
    };
    QLabel *title = nullptr;
    for (auto *l : nav->top()->findChildren<QLabel *>())
        if (l->text() == "Elegí tu gimnasio") title = l;
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(onScreen(title));

    for (const char *id : {"negocio:t2", "negocio:t1"}) {
        SCOPED_TRACE(id);
        auto *card = nav->top()->findChild<QAbstractButton *>(id);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(onScreen(card));
        // The name is drawn inside the card: whole, or cut with "…".
        auto *label = card->findChild<ElidedLabel *>("nombreNegocio");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(onScreen(label));
        const QStringList lines = label->visibleLines();
        ASSERT_FALSE(lines.isEmpty());
        const QFontMetrics fm(label->font());
        for (const QString &line : lines) EXPECT_LE(fm.horizontalAdvance(line), label->width()) << line.toStdString();
        const bool cut = lines.last().endsWith(u'…');
        if (!cut) {
            // Breaking a name into lines may drop blanks, so both sides are compared without them.
            EXPECT_EQ(lines.join(QString()).remove(u' '), QString(card->text()).remove(u' '));
        }
        // A name of 200 characters must be cut in each window tried; one of 60 may be whole or
        // cut.
        if (card->text().size() == 200) {
            EXPECT_TRUE(cut) << lines.join('|').toStdString();
        }
    }

    // A click where the long name's card shows reaches that card.
    auto *card = nav->top()->findChild<QAbstractButton *>("negocio:t1");
    // childAt returns the deepest widget that accepts the mouse, so anything drawn over the card's
    // centre must let clicks through to it.
    const QPoint at = card->mapTo(window, card->rect().center());
    QWidget *target = window->childAt(at);
    ASSERT_EQ(target, card);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_EQ(service.requests("POST", "/login").back().json()["tenant_id"], "t1");
}

INSTANTIATE_TEST_SUITE_P(
    Nombres, SelectBusinessNames,
    ::testing::Values(NombreCaso{"corto", 11, true, QSize(1280, 800)}, NombreCaso{"60", 60, true, QSize(1280, 800)},
                      NombreCaso{"200", 200, true, QSize(1280, 800)},
                      NombreCaso{"200_sin_espacios", 200, false, QSize(1280, 800)},
                      NombreCaso{"60_sin_espacios_angosta", 60, false, QSize(640, 700)},
                      NombreCaso{"200_angosta", 200, true, QSize(640, 700)}),
    [](const ::testing::TestParamInfo<NombreCaso> &info) { return std::string(info.param.caso); });
