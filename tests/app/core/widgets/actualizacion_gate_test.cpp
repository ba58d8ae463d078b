/*
 * Drives the update gate with a fake service, fake timers, a fake app lifecycle and a fake link
 * opener, always as installed build 3. Each fixture test registers an answer for GET /app-version
 * and then creates the gate, which starts a check at once. Later checks come from the 6 hour
 * timer, from resuming the app or from the button on the mandatory page. The tests wait for each
 * check to finish before they read the state, the banner or the number of requests. The state rule
 * is also tested alone, without any window.
 */
#include "core/widgets/actualizacion_gate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/snack_bar.h"
#include "app_fixture.h"
#include "compuerta_por_turnos.h"
#include "fake_timers.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using test::Answer;

namespace {

// Body of a service answer. The version name follows the build, so build 4 is "1.4.0". The minimum
// build and the notes are left out of the JSON when not given, which is not the same as sending
// null.
nlohmann::ordered_json version(int ultima, std::optional<int> minima = std::nullopt, const char *notas = nullptr,
                               const char *url = "https://descargas.example.com/velmora.dmg") {
    nlohmann::ordered_json j{{"version", "1." + std::to_string(ultima) + ".0"}, {"ultima_build", ultima}};
    if (minima) j["minima_build"] = *minima;
    j["url_descarga"] = url;
    if (notas) j["notas"] = notas;
    return j;
}

// Takes the pointer by value so that the coroutine frame holds its own reference. A coroutine
// lambda would read its capture from the closure, which may be gone when the body runs.
async::Task<bool> fueraDeKiosco(std::shared_ptr<bool> kiosco) { co_return !*kiosco; }

class Gate : public test::AppFixture {
protected:
    // A fixed start in UTC, moved only by advance(), so the 6 hour and 1 hour limits can be hit to
    // the minute.
    test::FakeTimers timers{QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC)};
    test::FakeTimersScope scope{timers};
    // Shared with the gate's callback, so a test can switch kiosk mode before it opens the gate.
    std::shared_ptr<bool> kiosco = std::make_shared<bool>(false);
    std::unique_ptr<QWidget> window;
    // Both pointers belong to the window and dangle once it is reset.
    ActualizacionGate *gate = nullptr;
    QPushButton *pageButton = nullptr;
    int pagePresses = 0;

    void TearDown() override {
        window.reset(); // before the container goes
        test::AppFixture::TearDown();
    }

    // Opens the gate around a page with one button and waits for its first check.
    void open(int width = 1280, int height = 800) {
        window = std::make_unique<QWidget>();
        AppTheme::light().apply(window.get());
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        pageButton = new QPushButton(QStringLiteral("Cobrar"));
        layout->addWidget(new QLabel(QStringLiteral("Página")));
        layout->addWidget(pageButton);
        QObject::connect(pageButton, &QPushButton::clicked, [this] { ++pagePresses; });
        // The callback copies the shared pointer and not the fixture, so the flag lives as long as
        // the gate may ask for it.
        auto flag = kiosco;
        // Build 3 is the installed one that the answers are compared with.
        gate = new ActualizacionGate(page, 3, [flag] { return fueraDeKiosco(flag); }, window.get());
        gate->setGeometry(0, 0, width, height);
        window->resize(width, height);
        window->show();
        settle();
    }

    void settle() {
        // The answer arrives asynchronously; the events processed afterwards let the widgets catch
        // up with the new state.
        ASSERT_TRUE(test::waitUntil([&] { return !gate->consultando(); }));
        test::processEvents();
    }

    // Counts the requests that reached the service, which shows the checks the gate dropped as
    // well as those it made.
    size_t checks() const { return service.requests("GET", "/app-version").size(); }

    // Null when there is no such page. A hidden page is still found, so a caller that cares must
    // also look at its visibility.
    QWidget *obligatoria() const { return gate->findChild<QWidget *>("actualizacionObligatoria"); }

    // Skips hidden buttons, and returns null when no visible one has the text.
    QPushButton *button(QWidget *in, const QString &text) const {
        for (auto *b : in->findChildren<QPushButton *>())
            if (b->text() == text && b->isVisible()) return b;
        return nullptr;
    }
    // The same search over every button class, for buttons that are not QPushButton.
    QAbstractButton *anyButton(QWidget *in, const QString &text) const {
        for (auto *b : in->findChildren<QAbstractButton *>())
            if (b->text() == text && b->isVisible()) return b;
        return nullptr;
    }
    QStringList labels(QWidget *in) const {
        QStringList out;
        for (auto *l : in->findChildren<QLabel *>())
            if (l->isVisible()) out << l->text();
        return out;
    }
};

} // namespace

TEST(ActualizacionEstado, FromTheLastVersionAndBuild3) {
    // Fixes the name, the address and the notes, so that only the two build numbers vary between
    // cases.
    const auto v = [](qint64 ultima, std::optional<qint64> minima) {
        return std::optional<InfoVersion>(InfoVersion{"x", ultima, minima, "https://a.example/b", std::nullopt});
    };
    struct Case {
        std::optional<InfoVersion> version;
        EstadoActualizacion estado;
    };
    // With build 3 installed, a minimum of 4 makes the update mandatory, while a last build of 4
    // with a minimum of 3 only makes it available. The minimum is judged first: last 3 with
    // minimum 5 is still mandatory. No version at all counts as up to date.
    const std::vector<Case> cases{
        {std::nullopt, EstadoActualizacion::alDia},
        {v(4, std::nullopt), EstadoActualizacion::disponible},
        {v(4, 4), EstadoActualizacion::obligatoria},
        {v(3, 3), EstadoActualizacion::alDia},
        {v(4, 3), EstadoActualizacion::disponible},
        {v(3, std::nullopt), EstadoActualizacion::alDia},
        {v(2, 1), EstadoActualizacion::alDia},
        {v(3, 5), EstadoActualizacion::obligatoria},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(int(actualizacion_gate::estado(cases[i].version, 3)), int(cases[i].estado)) << i;
}

TEST_F(Gate, BannerForANewerBuildOutsideKioskMode) {
    service.on("GET", "/app-version", Answer::json(version(4, std::nullopt, "  Arreglos en la caja  ")));
    open();
    EXPECT_EQ(checks(), 1u) << "checked at start";
    EXPECT_EQ(gate->estado(), EstadoActualizacion::disponible);
    ASSERT_TRUE(gate->avisoVisible());
    // Found by object name, like the mandatory page.
    auto *aviso = gate->findChild<QWidget *>("avisoActualizacion");
    EXPECT_TRUE(labels(aviso).contains("Hay una versión nueva: 1.4.0"));
    EXPECT_EQ(obligatoria(), nullptr);
    EXPECT_TRUE(pageButton->isEnabled());
    EXPECT_LE(pageButton->window()->height(), 800);
    EXPECT_LE(pageButton->parentWidget()->geometry().bottom(), aviso->geometry().top()) << "the page gives up the height";
    EXPECT_FALSE(test::grabToPng(window.get(), "actualizacion_aviso").isEmpty());

    // "Actualizar" opens the download address in the browser.
    QTest::mouseClick(button(aviso, "Actualizar"), Qt::LeftButton);
    // The link is opened asynchronously after the click, so the test waits for the launcher to
    // record it.
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.urlLauncher->opened.empty(); }));
    EXPECT_EQ(fakes.urlLauncher->opened[0], QUrl("https://descargas.example.com/velmora.dmg"));
}

TEST_F(Gate, NoBannerInKioskMode) {
    *kiosco = true;
    service.on("GET", "/app-version", Answer::json(version(4)));
    open();
    // Kiosk mode hides the banner but does not change the state.
    EXPECT_EQ(gate->estado(), EstadoActualizacion::disponible);
    EXPECT_FALSE(gate->avisoVisible());
}

TEST_F(Gate, MandatoryPageBlocksThePageInKioskModeTooUntilACheckLiftsIt) {
    // Both rounds share one fixture, so routes, requests and presses are cleared at the start and
    // the window is dropped at the end. Otherwise the request count of the second round would
    // include the first.
    for (bool kiosk : {false, true}) {
        *kiosco = kiosk;
        service.clearRoutes();
        service.clearRequests();
        service.on("GET", "/app-version", Answer::json(version(4, 4, "Cambios importantes")));
        pagePresses = 0;
        open();
        EXPECT_EQ(gate->estado(), EstadoActualizacion::obligatoria);
        EXPECT_FALSE(gate->avisoVisible());
        QWidget *page = obligatoria();
        ASSERT_NE(page, nullptr) << kiosk;
        EXPECT_TRUE(page->isVisible());
        // The page must cover the gate completely, or part of the page beneath would show.
        EXPECT_EQ(page->geometry(), gate->rect());
        EXPECT_TRUE(labels(page).contains("Hay que actualizar la app"));
        EXPECT_TRUE(labels(page).contains("Para seguir usándola instalá la versión 1.4.0. Tus datos siguen guardados."));
        EXPECT_TRUE(labels(page).contains("Cambios importantes"));

        // The page beneath takes no pointer input and no keyboard focus.
        EXPECT_FALSE(pageButton->isEnabled());
        QTest::mouseClick(pageButton, Qt::LeftButton);
        pageButton->setFocus();
        EXPECT_FALSE(pageButton->hasFocus());
        // Space presses whichever button has the focus, so this would count a press if the page
        // button had kept it.
        QTest::keyClick(window.get(), Qt::Key_Space);
        EXPECT_EQ(pagePresses, 0);
        if (!kiosk) {
            EXPECT_FALSE(test::grabToPng(window.get(), "actualizacion_obligatoria").isEmpty());
        }

        // "Volver a verificar": a check that no longer requires the update lifts the page.
        service.on("GET", "/app-version", Answer::json(version(4, 3)));
        QTest::mouseClick(button(page, "Volver a verificar"), Qt::LeftButton);
        settle();
        EXPECT_EQ(checks(), 2u);
        EXPECT_EQ(gate->estado(), EstadoActualizacion::disponible);
        // Once the block is lifted the banner follows the usual rule: shown outside kiosk mode
        // only.
        EXPECT_EQ(gate->avisoVisible(), !kiosk);
        // Accepts a page that was deleted as well as one that was just hidden.
        EXPECT_TRUE(test::waitUntil([&] { return obligatoria() == nullptr || !obligatoria()->isVisible(); }));
        EXPECT_TRUE(pageButton->isEnabled());
        QTest::mouseClick(pageButton, Qt::LeftButton);
        EXPECT_EQ(pagePresses, 1);
        window.reset();
    }
}

TEST_F(Gate, LaterHidesTheBannerForThatBuildOnly) {
    service.on("GET", "/app-version", Answer::json(version(4)));
    open();
    ASSERT_TRUE(gate->avisoVisible());
    QTest::mouseClick(button(gate->findChild<QWidget *>("avisoActualizacion"), "Más tarde"), Qt::LeftButton);
    EXPECT_FALSE(gate->avisoVisible());

    timers.advance(6h);
    settle();
    // The service still offers build 4, so this check confirms that the dismissal survives a
    // repeated answer.
    EXPECT_EQ(checks(), 2u) << "every 6 hours";
    EXPECT_FALSE(gate->avisoVisible()) << "build 4 again";

    service.on("GET", "/app-version", Answer::json(version(5)));
    timers.advance(6h);
    settle();
    EXPECT_EQ(checks(), 3u);
    EXPECT_TRUE(gate->avisoVisible()) << "build 5 brings it back";
}

TEST_F(Gate, FailedOrMalformedChecksChangeNothing) {
    service.on("GET", "/app-version", Answer::json(version(4)));
    open();
    ASSERT_TRUE(gate->avisoVisible());
    // In order: a server error, a plain http address, an address without a host, a last build sent
    // as text, and a dropped connection. The middle three claim a mandatory build 9, so accepting
    // any of them would change the state and bring up the blocking page.
    const std::vector<Answer> bad{Answer::json(500, {{"message", "x"}}),
                                  Answer::json(version(9, 9, nullptr, "http://descargas.example.com/a.dmg")),
                                  Answer::json(version(9, 9, nullptr, "/a.dmg")),
                                  Answer::json({{"version", "9"}, {"ultima_build", "9"}, {"minima_build", 9},
                                                {"url_descarga", "https://a.example/b"}}),
                                  Answer::dropped()};
    for (size_t i = 0; i < bad.size(); ++i) {
        service.on("GET", "/app-version", bad[i]);
        timers.advance(6h);
        settle();
        EXPECT_EQ(gate->estado(), EstadoActualizacion::disponible) << i;
        EXPECT_TRUE(gate->avisoVisible()) << i;
        EXPECT_EQ(obligatoria(), nullptr) << i;
    }
    // One check at the start plus five bad answers makes 6, which proves that each of them was
    // really requested.
    EXPECT_EQ(checks(), 1u + bad.size());
}

TEST_F(Gate, ResumeChecksUnlessTheLastCheckIsUnderAnHourOldAndNothingIsMandatory) {
    service.on("GET", "/app-version", Answer::json(version(4)));
    open();
    ASSERT_EQ(checks(), 1u);
    // A single timer is pending: 6 * 60 * 60 * 1000 = 21600000 ms.
    EXPECT_EQ(timers.pending(), std::vector<std::chrono::milliseconds>{21600000ms});

    timers.advance(59min);
    fakes.lifecycle->set(platform::AppLifecycleState::inactive);
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    test::processEvents();
    EXPECT_EQ(checks(), 1u) << "59 minutes, available: no check";

    // Exactly 60 minutes since the first check, so the limit itself already allows a new one.
    timers.advance(1min);
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    settle();
    EXPECT_EQ(checks(), 2u) << "an hour: a check";

    // The hour counts from the latest check, not from the opening.
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    test::processEvents();
    EXPECT_EQ(checks(), 2u) << "right after that check: none";

    // Mandatory: every resume checks.
    service.on("GET", "/app-version", Answer::json(version(4, 4)));
    // One hour has passed, so this moves the clock to 6 h 59 min, beyond the tick due 6 hours
    // after opening. The check made on resume did not push that tick back.
    timers.advance(6h - 1min);
    settle();
    EXPECT_EQ(checks(), 3u);
    ASSERT_EQ(gate->estado(), EstadoActualizacion::obligatoria);
    timers.advance(1min);
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    settle();
    EXPECT_EQ(checks(), 4u) << "a minute later, mandatory: a check";
}

TEST_F(Gate, ChecksAreSingleFlight) {
    service.on("GET", "/app-version", Answer::json(version(4, 4)));
    open();
    ASSERT_NE(obligatoria(), nullptr);

    // Holds the answer back until abrir(), which keeps the check running while other triggers
    // arrive.
    test::CompuertaPorTurnos consulta;
    service.on("GET", "/app-version", consulta.retener(Answer::json(version(4, 4))));
    auto *again = button(obligatoria(), "Volver a verificar");
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_TRUE(gate->consultando());
    QTest::mouseClick(again, Qt::LeftButton);
    fakes.lifecycle->set(platform::AppLifecycleState::resumed); // mandatory, but a check runs
    // Makes the periodic tick fall due as well while the first answer is still held.
    timers.advance(6h);
    test::processEvents();
    consulta.abrir();
    settle();
    EXPECT_EQ(checks(), 2u) << "taps, resumes and ticks during a check are dropped";

    // Dropping the triggers must not leave the gate stuck: once the check is over, the next tap is
    // honoured. The same button still works because the repeated mandatory answer kept the page.
    QTest::mouseClick(again, Qt::LeftButton);
    settle();
    EXPECT_EQ(checks(), 3u);
}

TEST_F(Gate, DownloadThatCannotOpenSaysSo) {
    fakes.urlLauncher->succeed = false;
    service.on("GET", "/app-version", Answer::json(version(4, 4)));
    open();
    QTest::mouseClick(anyButton(obligatoria(), "Descargar actualización"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        auto *host = snack_bar::hostOf(window.get());
        return host && !host->currentText().isEmpty();
    }));
    EXPECT_EQ(snack_bar::hostOf(window.get())->currentText(), QStringLiteral("No se pudo abrir el enlace de descarga."));
    // The launcher records the attempt even when it is told to fail, so one entry means one try.
    EXPECT_EQ(fakes.urlLauncher->opened.size(), 1u);
    // One millisecond short of the 4 seconds, so the two checks pin the duration exactly.
    timers.advance(3999ms);
    EXPECT_FALSE(snack_bar::hostOf(window.get())->currentText().isEmpty());
    timers.advance(1ms);
    EXPECT_TRUE(snack_bar::hostOf(window.get())->currentText().isEmpty()) << "4 seconds";
}

TEST_F(Gate, AGateClosedDuringACheckIsLeftAlone) {
    test::CompuertaPorTurnos consulta;
    service.on("GET", "/app-version", consulta.retener(Answer::json(version(4, 4))));
    window = std::make_unique<QWidget>();
    // Here the window is never shown and the kiosk callback is empty; the check starts in the
    // constructor all the same.
    gate = new ActualizacionGate(new QWidget, 3, {}, window.get());
    ASSERT_TRUE(gate->consultando());
    // Destroys the gate, its page and its timers while the request is still unanswered.
    window.reset();
    // The request must have reached the service before the answer is released, or there would be
    // no late reply to test.
    ASSERT_TRUE(service.waitForRequests(1));
    consulta.abrir();
    // Real time for the late answer to arrive with no gate left to take it. Getting past this
    // point without a crash is the whole check.
    QTest::qWait(400);
    SUCCEED();
}
