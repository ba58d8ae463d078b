// The Point charge dialog against the scripted service, with the clock in the test's hands:
// terminals, the charge, the two-second reads and the cancellation that reads once more.
#include "app_fixture.h"
#include "compuerta_por_turnos.h"
#include "fake_timers.h"

#include "core/theme/app_theme.h"
#include "core/widgets/boton_ocupado.h"
#include "providers/mercado_pago_providers.h"
#include "screens/ventas/point_charge_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>


using test::Answer;
using namespace std::chrono_literals;

namespace point_dialog_test {

using Etapa = PointChargeDialog::Etapa;
using OJson = nlohmann::ordered_json;

// The path ends in ord-1, the id the scripted creations answer with, so a creation that answered
// another id would send its reads and cancellation to a route that counts nothing here.
constexpr const char *kIntent = "/tenant/mercadopago/payment-intent/ord-1";

OJson terminal(const char *id) { return {{"id", id}, {"operating_mode", "PDV"}}; }

class PointChargeDialogTest : public test::AppFixture {
protected:
    // Declared before the scope that refers to it, so it also outlives that scope if the members
    // are destroyed without a TearDown.
    test::FakeTimers timers;
    std::unique_ptr<test::FakeTimersScope> scope;
    // Parent of each dialog the tests create, so resetting it destroys a dialog that is still
    // open.
    std::unique_ptr<QWidget> ventana;
    std::shared_ptr<MercadoPagoRepository> repository;
    // Turns null when the dialog is destroyed, by a delete or by its parent, which is why the
    // waits below test it before using it.
    QPointer<PointChargeDialog> dialog;
    // Two levels with different meanings: outer empty while the dialog is open, inner empty when
    // it closed with nothing charged. Otherwise it holds the intent's id, such as "ord-1", or
    // "manual".
    std::optional<std::optional<QString>> resultado; // set once the dialog closed

    void SetUp() override {
        AppFixture::SetUp();
        // The fake clock goes in before any dialog exists, so the timers a dialog starts later
        // belong to the test and do not run on real time.
        scope = std::make_unique<test::FakeTimersScope>(timers);
        ventana = std::make_unique<QWidget>();
        ventana->resize(800, 600);
        AppTheme::light().apply(ventana.get());
        ventana->show();
        repository = container().read(mercado_pago_providers::mercadoPagoRepositoryProvider);
    }
    void TearDown() override {
        // The window goes first and takes its dialog along, so the dialog's timers are dropped
        // while the fake clock is still in place. The repository is released before the base
        // fixture tears down what it came from.
        ventana.reset();
        repository.reset();
        scope.reset();
        AppFixture::TearDown();
    }

    // Scripts the shortest way to a running charge: with one integrated terminal there is nothing
    // to choose, and the creation answers ord-1. Tests add their own reads and cancellation on
    // kIntent.
    void unaTerminal() {
        service.on("GET", "/tenant/mercadopago/devices",
                   Answer::json({{"devices", {terminal("T1")}}, {"otros_dispositivos", OJson::array()}}));
        service.on("POST", "/tenant/mercadopago/payment-intent", Answer::json(201, {{"payment_intent_id", "ord-1"}}));
    }
    // Scripts the answers to the reads in order: OPEN, ON_TERMINAL, FINISHED leaves the first two
    // reads waiting and approves at the third.
    void estados(std::vector<const char *> status) {
        std::vector<Answer> answers;
        for (const char *s : status) answers.push_back(Answer::json({{"id", "ord-1"}, {"status", s}}));
        service.on("GET", kIntent, answers);
    }
    void abrir(qint64 monto = 12345) {
        // Tests that loop over cases call this repeatedly. The previous dialog goes first, and the
        // result is cleared after it, so that a wait for closing cannot be met by the case before.
        // Deleting null on the first call does nothing.
        delete dialog.data();
        resultado.reset();
        dialog = new PointChargeDialog(monto, repository, ventana.get());
        // The result is read inside the signal, while the dialog surely exists. Assigning an empty
        // inner optional still fills the outer one, so closing with no charge counts as closed
        // too.
        QObject::connect(dialog, &QDialog::finished, ventana.get(), [this] { resultado = dialog->resultado(); });
        // open() returns at once, unlike exec(), which would block the test before it could move
        // the clock or press a button.
        dialog->open();
    }
    // Waits for answers to arrive but does not move the fake clock. A stage that depends on a
    // timer needs timers.advance() first, or this wait fails.
    bool esperarEtapa(Etapa etapa) {
        return test::waitUntil([&] { return dialog && dialog->etapa() == etapa; });
    }
    // The intent exists and the poll timer runs.
    bool esperarCobro() {
        // The button is looked up from the moment the dialog opens, so it has to exist in the
        // earlier stages as well, disabled until the creation is answered.
        return test::waitUntil([&] { return dialog && boton("cancelar")->isEnabled(); });
    }
    // Finds hidden buttons too, so finding one says nothing about whether the user sees it. An
    // unknown name gives null, which the callers would dereference.
    QPushButton *boton(const char *nombre) const { return dialog->findChild<QPushButton *>(QString::fromLatin1(nombre)); }
    // Names come in the order of the dialog's child tree, so the expected lists check order as
    // well as content. The terminal rows share one object name and are left out, as are buttons
    // without a name.
    QStringList botonesVisibles() const {
        QStringList nombres;
        for (auto *b : dialog->findChildren<QPushButton *>())
            if (b->isVisible() && !b->objectName().isEmpty() && b->objectName() != "terminal") nombres << b->objectName();
        return nombres;
    }
    // Counts the reads that reached the service since the last clearRequests(), including one
    // whose answer is still held.
    size_t lecturas() const { return service.requests("GET", kIntent).size(); }
    // Moves the clock one poll interval and waits until that tick's read, if any, is handled.
    void tick() {
        const size_t antes = service.requests().size();
        // Advancing runs the timer's callback at once, but the read it starts is answered later,
        // through the event loop.
        timers.advance(2s);
        // Without this wait the next tick could find the read still running and skip its own, and
        // the counts would depend on timing. It also ends if the dialog goes away meanwhile.
        test::waitUntil([&] { return !dialog || (!dialog->consultaEnCurso() && service.requests().size() >= antes); });
    }
    // The intent's body without its client id, which comes first.
    static std::string sinId(const test::RecordedRequest &request) {
        OJson body = request.json();
        // ordered_json keeps the keys as they were sent, so begin() is really the first one in the
        // body. The default json type would sort them, and device_id would come before id.
        EXPECT_EQ(body.begin().key(), "id") << request.body;
        // The test cannot know the client id beforehand. Without it the rest of the body can be
        // compared as exact text, which also fixes the key order.
        body.erase("id");
        return body.dump();
    }
    bool esperarCierre() {
        return test::waitUntil([&] { return resultado.has_value(); });
    }
};

TEST_F(PointChargeDialogTest, OneIntegratedTerminalIsChargedAtOnceForTheFullAmount) {
    // Holds the creation's answer, to give the test time to look at the dialog between asking for
    // the intent and having it.
    test::CompuertaPorTurnos creacion;
    // The id has a space and a slash to show that it travels unchanged in the JSON body. This
    // answer also leaves out otros_dispositivos, so the dialog has to accept a list without it.
    service.on("GET", "/tenant/mercadopago/devices",
               Answer::json({{"devices", {terminal("T 1/a")}}}));
    service.on("POST", "/tenant/mercadopago/payment-intent",
               creacion.retener(Answer::json(201, {{"payment_intent_id", "ord-1"}})));
    abrir(12345);
    // Checked with no wait: opening the dialog sets this stage itself, before the terminal list
    // can be answered.
    EXPECT_EQ(dialog->etapa(), Etapa::cargandoDispositivos);
    EXPECT_EQ(botonesVisibles(), QStringList{"cerrar"});
    ASSERT_TRUE(esperarEtapa(Etapa::esperandoPago));
    // The terminal list and the creation. Once both have arrived, the creation is held at the gate
    // and the disabled button below is a steady state.
    ASSERT_TRUE(service.waitForRequests(2));
    // While the intent is being created there is nothing to cancel yet.
    EXPECT_EQ(botonesVisibles(), QStringList{"cancelar"});
    EXPECT_FALSE(boton("cancelar")->isEnabled());
    creacion.abrir();
    ASSERT_TRUE(esperarCobro());
    const auto post = service.requests("POST", "/tenant/mercadopago/payment-intent");
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(sinId(post[0]), R"({"device_id":"T 1/a","monto":12345})");
    EXPECT_NE(dialog->findChild<QWidget *>("esperandoPago"), nullptr);
    test::grabToPng(dialog, QStringLiteral("point_dialog_esperando"));
}

TEST_F(PointChargeDialogTest, ReadsEveryTwoSecondsUntil88ThenCancelsAndReadsOnceMore) {
    unaTerminal();
    estados({"OPEN"});
    service.on("DELETE", kIntent, Answer::empty());
    abrir();
    ASSERT_TRUE(esperarCobro());
    // One read every two seconds gives 44 reads by second 88. The count is asserted at each step,
    // so a skipped or doubled read fails at the second where it happens.
    for (int segundo = 2; segundo <= 88; segundo += 2) {
        tick();
        ASSERT_EQ(lecturas(), size_t(segundo / 2)) << "at " << segundo << " s";
    }
    EXPECT_TRUE(service.requests("DELETE", kIntent).empty());
    tick(); // 90 s: no read of its own; the cancellation and one more read
    ASSERT_TRUE(esperarEtapa(Etapa::error));
    const auto borrados = service.requests("DELETE", kIntent);
    ASSERT_EQ(borrados.size(), 1u);
    EXPECT_EQ(borrados[0].body, R"({"device_id":"T1"})");
    // The 44 reads of the ticks plus the one that follows the cancellation.
    EXPECT_EQ(lecturas(), 45u);
    const auto todas = service.requests();
    // The order matters: a read sent before the DELETE could not tell how the intent ended after
    // it.
    EXPECT_EQ(todas[todas.size() - 2].method, "DELETE");
    EXPECT_EQ(todas.back().method, "GET");
    EXPECT_EQ(dialog->mensaje(),
              "El cobro puede seguir abierto: cancelalo en el Point antes de cerrar. Si la tarjeta ya se cobró, no "
              "vuelvas a cobrar y tocá \"Registrar sin Point\".");
    EXPECT_EQ(botonesVisibles(), (QStringList{"consultarDeNuevo", "registrarSinPoint", "cerrar"}));
    EXPECT_TRUE(timers.pending().empty());
    // Ten seconds would be five more ticks if the poll timer had survived the error stage.
    timers.advance(10s);
    EXPECT_EQ(lecturas(), 45u);
    test::grabToPng(dialog, QStringLiteral("point_dialog_fallido"));
    // Recorded by hand only once the intent is withdrawn.
    service.on("GET", kIntent, Answer::json({{"status", "CANCELED"}}));
    QTest::mouseClick(boton("registrarSinPoint"), Qt::LeftButton);
    ASSERT_TRUE(esperarCierre());
    EXPECT_EQ(*resultado, QStringLiteral("manual"));
    // The press withdraws the intent again, although it was already cancelled at 90 s: a second
    // DELETE and read number 46. This time the read says CANCELED, which is what lets the dialog
    // end as "manual".
    EXPECT_EQ(service.requests("DELETE", kIntent).size(), 2u);
    EXPECT_EQ(lecturas(), 46u);
}

TEST_F(PointChargeDialogTest, AnApprovedReadShowsTheApprovalAndAnswersTheIntent600msLater) {
    unaTerminal();
    estados({"OPEN", "ON_TERMINAL", "FINISHED"});
    abrir();
    ASSERT_TRUE(esperarCobro());
    tick();
    tick();
    EXPECT_EQ(dialog->etapa(), Etapa::esperandoPago);
    tick();
    // No wait is needed, because tick() returns only after the third read, FINISHED, has been
    // handled.
    ASSERT_EQ(dialog->etapa(), Etapa::aprobado);
    // An approved charge can be neither cancelled nor closed by hand, so the dialog closes only
    // through its timer.
    EXPECT_TRUE(botonesVisibles().isEmpty());
    test::grabToPng(dialog, QStringLiteral("point_dialog_aprobado"));
    // 599 ms and then 1 ms pin the delay exactly: a shorter one fails the check between them, a
    // longer one fails the wait after them.
    timers.advance(599ms);
    EXPECT_FALSE(resultado.has_value());
    timers.advance(1ms);
    ASSERT_TRUE(esperarCierre());
    EXPECT_EQ(*resultado, QStringLiteral("ord-1"));
    EXPECT_EQ(lecturas(), 3u);
    EXPECT_TRUE(timers.pending().empty());
}

TEST_F(PointChargeDialogTest, ASlowReadMakesTheNextTickSkipAndStillCounts) {
    unaTerminal();
    test::CompuertaPorTurnos lenta;
    service.on("GET", kIntent, lenta.retener(Answer::json({{"status", "OPEN"}})));
    service.on("DELETE", kIntent, Answer::empty());
    abrir();
    ASSERT_TRUE(esperarCobro());
    // Advances the clock directly, since tick() waits for the read to finish and this one is held.
    timers.advance(2s);
    ASSERT_TRUE(test::waitUntil([&] { return lecturas() == 1; }));
    timers.advance(2s); // the first read still runs: this tick only counts
    EXPECT_EQ(lecturas(), 1u);
    lenta.abrir();
    // The held read must be over before the next tick, or the third tick would be skipped as well
    // and the total would be wrong.
    ASSERT_TRUE(test::waitUntil([&] { return !dialog->consultaEnCurso(); }));
    // Two ticks have already passed, so this makes 42 more. With the first, slow read that is 43
    // reads.
    for (int i = 3; i <= 44; ++i) tick();
    EXPECT_EQ(lecturas(), 43u); // 44 ticks, one skipped
    tick();                     // the 45th cancels
    // Waits for both conditions, as the read sent after the cancellation, number 44, is counted
    // when it arrives and the stage changes only once it is answered.
    ASSERT_TRUE(test::waitUntil([&] { return lecturas() == 44u && dialog->etapa() == Etapa::error; }));
    EXPECT_EQ(service.requests("DELETE", kIntent).size(), 1u);
}

TEST_F(PointChargeDialogTest, CancellingReadsTheStateOnceMoreAndThatStateDecides) {
    // Pairs an answer to the cancellation with an answer to the read after it. The expected
    // outcome follows from the read alone: a refused DELETE still closes the dialog if the read
    // says REJECTED, and an accepted one still counts as paid if it says approved.
    struct Case {
        const char *name;
        Answer borrado;
        Answer lectura;
        std::optional<Etapa> etapa;          // still open in this stage, or closed
        std::optional<QString> resultado;    // when closed
    };
    const std::vector<Case> cases = {
        {"approved before the cancellation", Answer::empty(), Answer::json({{"status", "approved"}}), std::nullopt,
         QStringLiteral("ord-1")},
        {"cancelled", Answer::empty(), Answer::json({{"status", "CANCELED"}}), std::nullopt, std::nullopt},
        {"still open", Answer::empty(), Answer::json({{"status", "ON_TERMINAL"}}), Etapa::error, std::nullopt},
        {"the read fails", Answer::empty(), Answer::json(500, {{"message", "x"}}), Etapa::error, std::nullopt},
        {"the cancellation fails", Answer::json(409, {{"message", "no"}}), Answer::json({{"status", "REJECTED"}}),
         std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Routes and recorded requests are cleared per case, because the counts at the end of the
        // loop are totals.
        service.clearRoutes();
        service.clearRequests();
        unaTerminal();
        service.on("GET", kIntent, c.lectura);
        service.on("DELETE", kIntent, c.borrado);
        abrir();
        ASSERT_TRUE(esperarCobro());
        QTest::mouseClick(boton("cancelar"), Qt::LeftButton);
        // The click handler changes the text itself, so this holds before any answer has been
        // handled.
        EXPECT_EQ(boton("cancelar")->text(), "Cancelando...");
        EXPECT_FALSE(boton("cancelar")->isEnabled());
        if (c.etapa) {
            ASSERT_TRUE(esperarEtapa(*c.etapa));
            EXPECT_EQ(botonesVisibles(), (QStringList{"consultarDeNuevo", "registrarSinPoint", "cerrar"}));
            QTest::mouseClick(boton("cerrar"), Qt::LeftButton);
            ASSERT_TRUE(esperarCierre());
            EXPECT_EQ(*resultado, std::nullopt);
        } else {
            // The 600 ms start at the approved stage. Moving the clock before that stage is
            // reached would leave the timer pending and the dialog open.
            if (c.resultado) { ASSERT_TRUE(esperarEtapa(Etapa::aprobado)); }
            timers.advance(600ms);
            ASSERT_TRUE(esperarCierre());
            EXPECT_EQ(*resultado, c.resultado);
        }
        EXPECT_EQ(service.requests("DELETE", kIntent).size(), 1u);
        // The clock moves at most 600 ms, short of the first poll at 2 s, so the one read is the
        // cancellation's own.
        EXPECT_EQ(lecturas(), 1u);
        EXPECT_TRUE(timers.pending().empty());
    }
}

TEST_F(PointChargeDialogTest, AReadAnsweredAfterCancelIsPressedIsIgnored) {
    unaTerminal();
    test::CompuertaPorTurnos poll;
    // Atomic because the second read can enter the handler while the first is still held inside
    // it.
    std::atomic<int> lectura = 0;
    service.on("GET", kIntent, [&](const test::RecordedRequest &r) {
        // The held read says FINISHED and the later one CANCELED, so the result shows which of
        // them was used: ord-1 would mean the late answer was accepted.
        if (++lectura == 1) return poll.retener(Answer::json({{"status", "FINISHED"}}))(r);
        return Answer::json({{"status", "CANCELED"}});
    });
    service.on("DELETE", kIntent, Answer::empty());
    abrir();
    ASSERT_TRUE(esperarCobro());
    timers.advance(2s);
    ASSERT_TRUE(test::waitUntil([&] { return lecturas() == 1; }));
    QTest::mouseClick(boton("cancelar"), Qt::LeftButton);
    ASSERT_TRUE(service.waitForRequests(4)); // devices, intent, the held read, DELETE
    poll.abrir();
    // The clock is not moved here. If the late approval were accepted, the dialog would stay in
    // its 600 ms wait and this would fail.
    ASSERT_TRUE(esperarCierre());
    EXPECT_EQ(*resultado, std::nullopt);
}

TEST_F(PointChargeDialogTest, TerminalsDecideTheFirstStage) {
    // An empty activaciones means the dialog goes straight to the error stage. Otherwise its size
    // is also the number of switches expected: after a 403 to the first terminal, the second is
    // not tried.
    struct Case {
        const char *name;
        Answer devices;
        std::vector<Answer> activaciones;
        Etapa etapa;
        QString mensaje;
    };
    // No integrated terminal and two others, the second without an operating_mode, which must not
    // keep it from being switched.
    const OJson otras = {{"devices", OJson::array()},
                         {"otros_dispositivos", {{{"id", "A/1"}, {"operating_mode", "STANDALONE"}}, {{"id", "B 2"}}}}};
    const std::vector<Case> cases = {
        {"none at all", Answer::json({{"devices", OJson::array()}}), {}, Etapa::error,
         "No encontramos ninguna terminal Point en tu cuenta de Mercado Pago."},
        {"the list fails", Answer::json(500, {{"message", "x"}}), {}, Etapa::error,
         "No pudimos consultar tus terminales Point."},
        {"others switched", Answer::json(otras), {Answer::empty(), Answer::empty()}, Etapa::activandoModo,
         "Listo. Reiniciá el Point y volvé a tocar Cobrar."},
        {"a switch fails", Answer::json(otras), {Answer::json(403, {{"message", "no"}})}, Etapa::activandoModo,
         "No pudimos activar el modo integrado. Lo puede hacer el administrador del negocio."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRoutes();
        service.clearRequests();
        service.on("GET", "/tenant/mercadopago/devices", c.devices);
        // The leading ^ makes this a pattern that covers the switches of both terminals, answered
        // in the order listed.
        if (!c.activaciones.empty()) service.on("POST", "^/tenant/mercadopago/devices/.*", c.activaciones);
        abrir();
        ASSERT_TRUE(esperarEtapa(c.etapa));
        if (c.etapa == Etapa::activandoModo) {
            EXPECT_EQ(botonesVisibles(), (QStringList{"activar", "cerrar"}));
            QTest::mouseClick(boton("activar"), Qt::LeftButton);
            // Both outcomes of the switch end in the error stage, a successful one too, since the
            // user has to restart the Point before charging. The message is what tells them apart.
            ASSERT_TRUE(esperarEtapa(Etapa::error));
            const auto posts = service.requests("POST", "^/tenant/mercadopago/devices/.*");
            ASSERT_EQ(posts.size(), c.activaciones.size());
            // The id is percent-encoded as one path segment: A/1 becomes A%2F1 and B 2 becomes
            // B%202. A bare slash would split the id into two segments and change the route.
            EXPECT_EQ(posts[0].target, "/tenant/mercadopago/devices/A%2F1/modo-integrado");
            if (posts.size() > 1) { EXPECT_EQ(posts[1].target, "/tenant/mercadopago/devices/B%202/modo-integrado"); }
        }
        EXPECT_EQ(dialog->mensaje(), c.mensaje);
        EXPECT_EQ(botonesVisibles(), (QStringList{"registrarSinPoint", "cerrar"}));
        // In none of the four cases may a charge be created, nor may switching a terminal go on to
        // charge by itself.
        EXPECT_TRUE(service.requests("POST", "/tenant/mercadopago/payment-intent").empty());
        QTest::mouseClick(boton("cerrar"), Qt::LeftButton);
        ASSERT_TRUE(esperarCierre());
        EXPECT_EQ(*resultado, std::nullopt);
    }
}

TEST_F(PointChargeDialogTest, WithSeveralTerminalsTheChosenOneIsCharged) {
    service.on("GET", "/tenant/mercadopago/devices", Answer::json({{"devices", {terminal("T1"), terminal("T2")}}}));
    // A 422 is an answered refusal, so the dialog knows that no intent exists. That sets it apart
    // from the gateway failures of the next test, after which the intent is kept.
    service.on("POST", "/tenant/mercadopago/payment-intent", Answer::json(422, {{"message", "x"}}));
    abrir(900);
    ASSERT_TRUE(esperarEtapa(Etapa::eligiendoDispositivo));
    const auto filas = dialog->findChildren<QPushButton *>("terminal");
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[1]->text(), "T2");
    // Presses the second row, so that always charging the first terminal would fail the body check
    // below.
    QTest::mouseClick(filas[1], Qt::LeftButton);
    ASSERT_TRUE(esperarEtapa(Etapa::error));
    EXPECT_EQ(dialog->mensaje(), "No pudimos iniciar el cobro en el Point.");
    EXPECT_EQ(sinId(service.requests("POST", "/tenant/mercadopago/payment-intent").back()),
              R"({"device_id":"T2","monto":900})");
    EXPECT_EQ(dialog->intento(), std::nullopt) << "an answered refusal made no intent";
    EXPECT_EQ(botonesVisibles(), (QStringList{"registrarSinPoint", "cerrar"}));
    EXPECT_TRUE(timers.pending().empty());
    // Nothing can be open on a terminal: recorded by hand at once.
    QTest::mouseClick(boton("registrarSinPoint"), Qt::LeftButton);
    ASSERT_TRUE(esperarCierre());
    EXPECT_EQ(*resultado, QStringLiteral("manual"));
    EXPECT_TRUE(service.requests("DELETE", "^/tenant/mercadopago/payment-intent/.*").empty());
}

// A gateway's 5xx, 408 or 429 to the creation may have made the intent: its outcome is unknown,
// as without an answer, and the intent is kept.
TEST_F(PointChargeDialogTest, AGatewayFailureToTheCreationLeavesTheIntentOfUnknownOutcome) {
    for (const int status : {500, 502, 503, 504, 408, 429}) {
        SCOPED_TRACE(status);
        service.clearRoutes();
        service.on("GET", "/tenant/mercadopago/devices", Answer::json({{"devices", {terminal("T1")}}}));
        service.on("POST", "/tenant/mercadopago/payment-intent", Answer::json(status, {{"message", "x"}}));
        abrir(700);
        ASSERT_TRUE(esperarEtapa(Etapa::error));
        EXPECT_TRUE(dialog->mensaje().startsWith("No sabemos si el cobro llegó al Point")) << dialog->mensaje().toStdString();
        // Asserted before the amount is read through it. Having an intent is also what brings in
        // the consultarDeNuevo button below.
        ASSERT_TRUE(dialog->intento().has_value());
        EXPECT_EQ(dialog->intento()->monto, 700);
        EXPECT_EQ(botonesVisibles(), (QStringList{"consultarDeNuevo", "registrarSinPoint", "cerrar"}));
    }
}

// "Registrar sin Point" while an intent's outcome is unknown first withdraws it: the same intent
// is asked again under its client id, cancelled and read. Approved, the dialog ends with it as
// an approval does; ended unpaid, it is recorded by hand; otherwise nothing is recorded and the
// dialog stays with the intent kept.
TEST_F(PointChargeDialogTest, RegisteringWithoutThePointFirstWithdrawsAnIntentOfUnknownOutcome) {
    const QString kNadaRegistrado = QStringLiteral(
        "No pudimos cancelar el cobro en el Point ni saber cómo terminó, así que no se registró nada. Cancelalo en el "
        "Point y volvé a tocar \"Registrar sin Point\".");
    // Follows one withdrawal through its three requests: the repeated creation, the DELETE and the
    // read. borrados is 0 only where the repeated creation gets no answer, because without the
    // intent's id there is nothing to cancel or read.
    struct Case {
        const char *name;
        Answer creacion; // its outcome unknown
        Answer busqueda; // the same intent asked again
        Answer borrado;
        Answer lectura;
        std::optional<QString> resultado; // none: the dialog stays
        size_t borrados;
    };
    const Answer ord1 = Answer::json(200, {{"payment_intent_id", "ord-1"}});
    const std::vector<Case> cases = {
        {"approved meanwhile", Answer::dropped(), ord1, Answer::json(409, {{"message", "El cobro ya fue aprobado."}}),
         Answer::json({{"status", "FINISHED"}}), QStringLiteral("ord-1"), 1},
        {"cancelled", Answer::json(502, {{"message", "x"}}), ord1, Answer::empty(), Answer::json({{"status", "CANCELED"}}),
         QStringLiteral("manual"), 1},
        {"still open", Answer::json(504, {{"message", "x"}}), ord1, Answer::empty(),
         Answer::json({{"status", "ON_TERMINAL"}}), std::nullopt, 1},
        {"the cancellation and the read fail", Answer::dropped(), ord1, Answer::dropped(),
         Answer::json(500, {{"message", "x"}}), std::nullopt, 1},
        {"the look-up gets no answer", Answer::dropped(), Answer::dropped(), Answer::empty(),
         Answer::json({{"status", "CANCELED"}}), std::nullopt, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRoutes();
        service.clearRequests();
        test::CompuertaPorTurnos busqueda;
        service.on("GET", "/tenant/mercadopago/devices", Answer::json({{"devices", {terminal("T1")}}}));
        // Only the second answer is held. The first has to come through for the dialog to reach
        // its error stage, and the held one keeps the button busy while it is examined.
        service.on("POST", "/tenant/mercadopago/payment-intent", busqueda.retenerEnTurno({c.creacion, c.busqueda}, 1));
        service.on("DELETE", kIntent, c.borrado);
        service.on("GET", kIntent, c.lectura);
        abrir(4500);
        ASSERT_TRUE(esperarEtapa(Etapa::error));
        ASSERT_TRUE(dialog->intento().has_value());
        // A copy, to compare with what the dialog holds after the failed withdrawal.
        const IntentoPoint intento = *dialog->intento();

        QTest::mouseClick(boton("registrarSinPoint"), Qt::LeftButton);
        const auto posts = [&] { return service.requests("POST", "/tenant/mercadopago/payment-intent"); };
        ASSERT_TRUE(test::waitUntil([&] { return posts().size() == 2; }));
        // Busy while it runs: a second press sends nothing, and nothing else can be pressed.
        EXPECT_TRUE(boton_ocupado::esta(boton("registrarSinPoint")));
        EXPECT_FALSE(boton("registrarSinPoint")->isEnabled());
        EXPECT_FALSE(boton("cerrar")->isEnabled());
        EXPECT_FALSE(boton("consultarDeNuevo")->isEnabled());
        if (std::string(c.name) == "cancelled") test::grabToPng(dialog, QStringLiteral("point_dialog_registrando_sin_point"));
        QTest::mouseClick(boton("registrarSinPoint"), Qt::LeftButton);
        // Lets pending events run, so a request wrongly sent by the second press would show up in
        // the count.
        test::processEvents(5);
        EXPECT_EQ(posts().size(), 2u);
        // Compares the whole body, id included. A new id would ask for a second charge.
        EXPECT_EQ(posts()[1].json(), posts()[0].json()) << "the same intent, under its client id";
        busqueda.abrir();

        if (c.resultado) {
            // Only an approval passes through the timed stage. "manual" closes the dialog without
            // the clock moving.
            if (*c.resultado != PointChargeDialog::kManual) {
                ASSERT_TRUE(esperarEtapa(Etapa::aprobado));
                timers.advance(600ms);
            }
            ASSERT_TRUE(esperarCierre());
            EXPECT_EQ(*resultado, c.resultado);
        } else {
            // Waits for the message, since the dialog was already in the error stage before the
            // press and the stage alone would not show that the attempt had ended.
            ASSERT_TRUE(test::waitUntil([&] { return dialog->mensaje() == kNadaRegistrado; }));
            EXPECT_EQ(dialog->etapa(), Etapa::error);
            EXPECT_FALSE(resultado.has_value()) << "nothing recorded";
            EXPECT_EQ(dialog->intento(), intento) << "the intent is kept";
            EXPECT_FALSE(boton_ocupado::esta(boton("registrarSinPoint")));
            EXPECT_TRUE(boton("registrarSinPoint")->isEnabled());
            EXPECT_TRUE(boton("cerrar")->isEnabled());
            EXPECT_EQ(botonesVisibles(), (QStringList{"consultarDeNuevo", "registrarSinPoint", "cerrar"}));
            if (std::string(c.name) == "still open") test::grabToPng(dialog, QStringLiteral("point_dialog_nada_registrado"));
            QTest::mouseClick(boton("cerrar"), Qt::LeftButton);
            ASSERT_TRUE(esperarCierre());
            EXPECT_EQ(*resultado, std::nullopt);
        }
        const auto borrados = service.requests("DELETE", kIntent);
        ASSERT_EQ(borrados.size(), c.borrados);
        if (!borrados.empty()) { EXPECT_EQ(borrados[0].body, R"({"device_id":"T1"})"); }
        // Each DELETE is followed by one read, even when the DELETE itself gets no answer. With no
        // DELETE there is no read.
        EXPECT_EQ(lecturas(), c.borrados) << "one read after the cancellation";
        EXPECT_TRUE(timers.pending().empty());
    }
}

TEST_F(PointChargeDialogTest, OnlyItsOwnButtonsCloseItAndClosingLeavesNothingRunning) {
    unaTerminal();
    test::CompuertaPorTurnos lenta;
    service.on("GET", kIntent, lenta.retener(Answer::json({{"status", "FINISHED"}})));
    abrir();
    ASSERT_TRUE(esperarCobro());
    // Escape, close() and reject() are the usual ways to dismiss a QDialog. With a charge running,
    // each of them would hide the outcome from the user, so the dialog has to withstand all three.
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(resultado.has_value());
    timers.advance(2s);
    ASSERT_TRUE(test::waitUntil([&] { return lecturas() == 1; }));
    // The page under it goes while a read runs: no timer is left and the late answer changes nothing.
    delete dialog.data();
    EXPECT_TRUE(timers.pending().empty());
    // The answer released now is FINISHED, which would have been an approval if the dialog were
    // still there.
    lenta.abrir();
    // The read's coroutine holds the repository until it has handled the late answer.
    EXPECT_TRUE(test::waitUntil([&] { return repository.use_count() == 2; }));
    EXPECT_FALSE(resultado.has_value());
    EXPECT_TRUE(timers.pending().empty());
}

// An intent created with no answer may be live on the terminal: the dialog says the outcome is
// unknown and looks the same intent up (same client id) instead of charging again, also when
// opened anew with the intent its caller kept.
TEST_F(PointChargeDialogTest, AnIntentCreatedWithoutAnswerIsLookedUpUnderItsIdNeverChargedAgain) {
    service.on("GET", "/tenant/mercadopago/devices", Answer::json({{"devices", {terminal("T1")}}}));
    // The three POSTs of the test: the creation and the first look-up get no answer, and the
    // look-up from the second dialog finds ord-1.
    service.on("POST", "/tenant/mercadopago/payment-intent",
               std::vector<Answer>{Answer::dropped(), Answer::dropped(),
                                   Answer::json(200, {{"payment_intent_id", "ord-1"}})});
    estados({"FINISHED"});
    std::vector<std::optional<IntentoPoint>> avisados;
    // seguir() is called between construction and open(), so abrir() cannot be used here and the
    // dialog is built by hand both times.
    const auto seguir = [&](std::optional<IntentoPoint> pendiente) {
        dialog->seguir({.pendiente = std::move(pendiente),
                        .alCambiar = [&](std::optional<IntentoPoint> i) { avisados.push_back(std::move(i)); }});
    };
    delete dialog.data();
    dialog = new PointChargeDialog(4500, repository, ventana.get());
    QObject::connect(dialog, &QDialog::finished, ventana.get(), [this] { resultado = dialog->resultado(); });
    seguir(std::nullopt);
    dialog->open();
    ASSERT_TRUE(esperarEtapa(Etapa::error));
    EXPECT_EQ(dialog->mensaje(),
              "No sabemos si el cobro llegó al Point: el servicio no respondió. Tocá \"Consultar de nuevo\" para "
              "saber cómo terminó; no se va a cobrar dos veces.");
    EXPECT_EQ(botonesVisibles(), (QStringList{"consultarDeNuevo", "registrarSinPoint", "cerrar"}));
    ASSERT_TRUE(dialog->intento().has_value());
    const IntentoPoint intento = *dialog->intento();
    EXPECT_EQ(intento.terminalId, "T1");
    EXPECT_EQ(intento.monto, 4500);
    // The single notification comes with the intent itself. Keeping it before the request goes out
    // means that even a lost answer leaves the caller with the id to ask for.
    ASSERT_EQ(avisados.size(), 1u) << "kept by the caller before the first attempt";
    EXPECT_EQ(avisados[0], intento);
    test::grabToPng(dialog, QStringLiteral("point_dialog_resultado_desconocido"));

    QTest::mouseClick(boton("consultarDeNuevo"), Qt::LeftButton);
    // The second POST is awaited first, because the dialog was already in the error stage before
    // the press.
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", "/tenant/mercadopago/payment-intent").size() == 2; }));
    ASSERT_TRUE(esperarEtapa(Etapa::error));
    QTest::mouseClick(boton("cerrar"), Qt::LeftButton);
    ASSERT_TRUE(esperarCierre());
    EXPECT_EQ(*resultado, std::nullopt);

    // Opened again with the kept intent: no terminal list, the same intent asked for.
    service.clearRequests();
    resultado.reset();
    // 9999 differs from the kept intent's 4500 on purpose: the body checked at the end must carry
    // the intent's amount, not the one passed here.
    dialog = new PointChargeDialog(9999, repository, ventana.get());
    QObject::connect(dialog, &QDialog::finished, ventana.get(), [this] { resultado = dialog->resultado(); });
    seguir(intento);
    dialog->open();
    ASSERT_TRUE(esperarCobro());
    EXPECT_TRUE(service.requests("GET", "/tenant/mercadopago/devices").empty());
    tick();
    // The tick read FINISHED, so this runs out the approval's delay and closes the dialog.
    timers.advance(600ms);
    ASSERT_TRUE(esperarCierre());
    EXPECT_EQ(*resultado, QStringLiteral("ord-1"));
    EXPECT_EQ(avisados.back(), std::nullopt) << "the approved charge replaces the intent";
    const auto posts = service.requests("POST", "/tenant/mercadopago/payment-intent");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json(), OJson({{"id", intento.id.toStdString()}, {"device_id", "T1"}, {"monto", 4500}}));
}

TEST_F(PointChargeDialogTest, ActivatingOrCancellingPressedTwiceWhileItsAnswerIsHeldSendsOnce) {
    // Runs the same double press against two buttons. The route and method identify the request to
    // count, and also choose how the case is set up and how it ends.
    struct Case {
        const char *name;
        const char *boton;
        const char *ocupado; // the button's text while its request runs
        const char *metodo;
        std::string ruta;
    };
    const std::vector<Case> cases = {
        {"integrated mode", "activar", "Activando...", "POST", "/tenant/mercadopago/devices/A1/modo-integrado"},
        {"cancellation", "cancelar", "Cancelando...", "DELETE", kIntent},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRoutes();
        service.clearRequests();
        test::CompuertaPorTurnos compuerta;
        // Comparing with a std::string compares the characters, where two const char pointers
        // would compare addresses.
        if (c.metodo == std::string("POST")) {
            service.on("GET", "/tenant/mercadopago/devices",
                       Answer::json({{"devices", OJson::array()}, {"otros_dispositivos", {{{"id", "A1"}}}}}));
        } else {
            unaTerminal();
            service.on("GET", kIntent, Answer::json({{"status", "CANCELED"}}));
        }
        service.on(c.metodo, c.ruta, compuerta.retener(Answer::empty()));
        abrir();
        if (c.metodo == std::string("POST")) {
            ASSERT_TRUE(esperarEtapa(Etapa::activandoModo));
        } else {
            ASSERT_TRUE(esperarCobro());
        }
        QTest::mouseClick(boton(c.boton), Qt::LeftButton);
        const auto enviados = [&] { return service.requests(c.metodo, c.ruta).size(); };
        ASSERT_TRUE(test::waitUntil([&] { return enviados() == 1; }));
        EXPECT_EQ(boton(c.boton)->text(), c.ocupado);
        EXPECT_FALSE(boton(c.boton)->isEnabled());
        // Repeats the action by mouse and then by keyboard, since a button with focus can also be
        // pressed with Return.
        QTest::mouseClick(boton(c.boton), Qt::LeftButton);
        boton(c.boton)->setFocus();
        QTest::keyClick(boton(c.boton), Qt::Key_Return);
        test::processEvents(5);
        EXPECT_EQ(enviados(), 1u);
        compuerta.abrir();
        // After the switch the dialog stays in its error stage and has to be closed by hand. The
        // cancellation closes it by itself, as the read after it says CANCELED.
        if (c.metodo == std::string("POST")) {
            ASSERT_TRUE(esperarEtapa(Etapa::error));
            QTest::mouseClick(boton("cerrar"), Qt::LeftButton);
        }
        ASSERT_TRUE(esperarCierre());
        EXPECT_EQ(enviados(), 1u);
    }
}

} // namespace point_dialog_test
