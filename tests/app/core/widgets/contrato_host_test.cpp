// The usage-contract host: when it blocks the pages, and the contract screen's acceptance.
#include "core/widgets/contrato_host.h"

#include "app/screens/pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/widgets/contrato_screen.h"
#include "core/widgets/primary_button.h"
#include "screens/register/contrato_checkbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using test::Answer;

namespace {

nlohmann::ordered_json user(bool admin, std::optional<const char *> pending) {
    auto u = test::userJson();
    // Without the admin flag the default roles are replaced, not added to, so the seller role is
    // the only one left.
    if (!admin) u["roles"] = {{{"slug", "vendedor"}, {"name", "Vendedor"}}};
    // With nothing pending the key is left out instead of being sent as null, and signInAs relies
    // on that when it looks for it.
    if (pending) u["contrato_pendiente"] = *pending;
    return u;
}

class ContratoHostTest : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        makePage();
    }
    // A page with a button and a text field, for the host to wrap.
    void makePage() {
        page = new QWidget;
        auto *v = new QVBoxLayout(page);
        button = new QPushButton("Cobrar");
        edit = new QLineEdit;
        v->addWidget(button);
        v->addWidget(edit);
        QObject::connect(button, &QPushButton::clicked, [this] { ++pageClicks; });
    }
    void TearDown() override {
        // The host goes first, so that its widgets are gone before the base fixture is torn down.
        host.reset();
        AppFixture::TearDown();
    }
    // Signs in (through the stored token) as `u` and shows the host.
    void signInAs(const nlohmann::ordered_json &u) {
        // The token and the answer are in place before the host is built, so that whatever reads
        // the session first finds them.
        fakes.secureStore->values.insert("auth_token", "tok");
        service.on("GET", "/me", Answer::json(u));
        host = std::make_unique<ContratoHost>(page);
        host->resize(900, 700);
        host->show();
        // A user remembered from an earlier case shows first; the service's answer settles it.
        const bool admin = u.at("roles").at(0).at("slug") == "admin_comercio";
        const std::optional<QString> pendiente =
            u.contains("contrato_pendiente") ? std::optional<QString>(QString::fromStdString(u["contrato_pendiente"])) : std::nullopt;
        // Having some user is not enough: role and pending version must both match, or a
        // remembered user would end the wait too early. A failed ASSERT here leaves only this
        // helper, and the calling test goes on.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *actual = auth().valueOrNull();
            return !auth().isLoading() && actual && *actual && (*actual)->hasRole() == admin &&
                   (*actual)->contratoPendiente == pendiente;
        }));
        test::processEvents();
    }
    test::AuthState auth() { return container().read(auth_controller::authControllerProvider); }
    // Null when there is no host, no overlay or another kind of overlay, so the tests use it as
    // the sign of whether the page is blocked.
    ContratoScreen *screen() const { return host ? dynamic_cast<ContratoScreen *>(host->overlay()) : nullptr; }
    // Uses screen() without a check, so call it only while the contract is showing.
    template <typename W> W *in(const QString &name) const { return screen()->findChild<W *>(name); }
    void tick() {
        auto *box = in<ContratoCheckbox>("contrato")->findChild<QCheckBox *>("acepto");
        // The click goes near the left edge because a check box reacts only over its mark and
        // label, and the middle of a wide one can lie past them.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // How many times `message` is on screen or waiting.
    int shown(const QString &message) const {
        // A message may have to queue behind another, so the one on screen and those waiting are
        // counted together.
        auto *h = snack_bar::hostOf(host.get());
        if (!h) return 0;
        return int(h->currentText() == message) + int(h->waiting().count(message));
    }

    QWidget *page = nullptr;
    QPushButton *button = nullptr;
    QLineEdit *edit = nullptr;
    int pageClicks = 0;
    std::unique_ptr<ContratoHost> host;
};

} // namespace

TEST_F(ContratoHostTest, BlocksOnlyAnAdministratorWithAPendingVersion) {
    struct Case {
        const char *name;
        bool admin;
        std::optional<const char *> pending;
        bool blocked;
    };
    const Case cases[] = {
        {"admin with a pending version", true, "2024-06", true},
        {"same version without the role", false, "2024-06", false},
        {"admin without a pending version", true, std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first round uses the page made by SetUp. Later rounds drop the old host and need a
        // new page for the next one.
        if (host) {
            host.reset();
            makePage();
        }
        // Comes after the old host is gone and before the next sign-in, so each case starts from
        // new state.
        resetContainer();
        signInAs(user(c.admin, c.pending));
        EXPECT_EQ(screen() != nullptr, c.blocked);
        if (c.blocked) {
            EXPECT_EQ(screen()->version(), "2024-06");
        }
    }
}

TEST_F(ContratoHostTest, ThePageBeneathTakesNoClicksAndNoKeys) {
    signInAs(user(true, "v1"));
    ASSERT_TRUE(screen());
    // QTest delivers the click straight to the button, past anything lying on top, so an overlay
    // that merely covers the page would not pass. The keys below go to the text field in the same
    // way.
    QTest::mouseClick(button, Qt::LeftButton);
    edit->setFocus();
    QTest::keyClicks(edit, "abc");
    EXPECT_EQ(pageClicks, 0);
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(edit->hasFocus());
    test::grabToPng(host.get(), "contrato");
}

TEST_F(ContratoHostTest, AcceptingRequiresTheBoxAndEndsTheBlock) {
    signInAs(user(true, "v1"));
    ASSERT_TRUE(screen());
    auto *aceptar = in<PrimaryButton>("aceptar");
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_EQ(in<ContratoCheckbox>("contrato")->errorText(), "Tenés que aceptar el contrato para continuar.");
    tick();
    EXPECT_EQ(in<ContratoCheckbox>("contrato")->errorText(), "");
    // The second tick clears the box again, so accepting must be refused as it was the first time.
    // The third one leaves it ticked.
    tick();
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_EQ(in<ContratoCheckbox>("contrato")->errorText(), "Tenés que aceptar el contrato para continuar.");
    tick();
    test::processEvents();
    // Neither of the two refused presses may have reached the service.
    EXPECT_TRUE(service.requests("POST", "/contrato/aceptar").empty());

    // The answer carries a newer version: the screen stays, keeps its box and sends the new one.
    test::CompuertaPorTurnos primera;
    // The first answer is held until abrir(), which leaves time to see the busy state. The second
    // arrives unheld and has no pending version.
    service.on("POST", "/contrato/aceptar",
               primera.retenerEnTurno({Answer::json(user(true, "v2")), Answer::json(user(true, std::nullopt))}, 0));
    QTest::mouseClick(aceptar, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return aceptar->isBusy(); }));
    // Signing out is closed off while an acceptance is on its way.
    EXPECT_FALSE(in<QPushButton>("cerrarSesion")->isEnabled());
    primera.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return screen() && screen()->version() == "v2" && !aceptar->isBusy(); }));
    // What was sent is the version the user had on screen, not the newer one that came back.
    EXPECT_EQ(service.last().body, R"({"version":"v1"})");
    // The box is still ticked, so the next press sends without another tick.
    EXPECT_TRUE(in<ContratoCheckbox>("contrato")->value());
    QTest::mouseClick(in<PrimaryButton>("aceptar"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return screen() == nullptr; }));
    EXPECT_EQ(service.last().body, R"({"version":"v2"})");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(pageClicks, 1);
}

TEST_F(ContratoHostTest, AFailedAcceptanceShowsTheServiceMessageOrTheDefault) {
    signInAs(user(true, "v1"));
    // One tick serves all three cases: a failed acceptance has to leave the box ticked, or the
    // next press would send nothing.
    tick();
    struct Case {
        const char *name;
        Answer answer;
        QString message;
    };
    // Only a message that is text is shown as it came. A number, or no answer at all, falls back
    // to the default.
    const Case cases[] = {
        {"refused with a message", Answer::json(409, {{"message", "La versión ya no está vigente."}}),
         "La versión ya no está vigente."},
        {"message not a text", Answer::json(422, {{"message", 5}}),
         "No pudimos guardar tu aceptación. Revisá tu conexión y probá de nuevo."},
        {"no answer", Answer::dropped(), "No pudimos guardar tu aceptación. Revisá tu conexión y probá de nuevo."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.on("POST", "/contrato/aceptar", c.answer);
        // The last two cases share one text, so the check is for one more than before: if the
        // second case's message is still up, the third needs 2.
        const int before = shown(c.message);
        QTest::mouseClick(in<PrimaryButton>("aceptar"), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return shown(c.message) == before + 1; }));
        // The button is looked up on every try, and the wait for it to be idle lets the next case
        // press it.
        ASSERT_TRUE(test::waitUntil([&] {
            auto *b = screen() ? in<PrimaryButton>("aceptar") : nullptr;
            return b && !b->isBusy();
        }));
        EXPECT_TRUE(screen());
    }
}

TEST_F(ContratoHostTest, SigningOutEndsTheBlock) {
    signInAs(user(true, "v1"));
    service.on("POST", "/logout", Answer::empty());
    QTest::mouseClick(in<QPushButton>("cerrarSesion"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return screen() == nullptr; }));
    // The session has settled on no user, as opposed to still loading.
    EXPECT_FALSE(auth().value().has_value());
    // The stored token has to go too, since it alone is enough to sign in again, as signInAs does.
    EXPECT_FALSE(fakes.secureStore->values.contains("auth_token"));
}
