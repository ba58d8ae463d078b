// When synchronisation runs, and the state it leaves.
#include "app/core/offline/sync_fixture.h"
#include "compuerta_por_turnos.h"
#include "fake_timers.h"

#include "controllers/auth_controller.h"
#include "controllers/sync_controller.h"
#include "providers/sync_providers.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test::Answer;
using test::runSync;

namespace {

// Runs the controller on hand-driven timers against the fake service. A subscription records each
// state it goes through, so a test can compare the whole sequence and not just where it ended.
class SyncControllerTest : public test::SyncFixture {
protected:
    test::FakeTimers timers;
    // Declared after the timers it refers to: members are destroyed in reverse order, so the scope
    // ends while they still exist.
    test::FakeTimersScope timersScope{timers};
    std::optional<UserModel> usuario = test::user("Ana");
    std::vector<SyncEstado> estados;
    SyncState ultimo;
    // Last of the members, hence the first destroyed: the callback writes into the two fields
    // above and must be gone before them.
    async::Subscription sub;

    std::vector<state::Override> overrides() override {
        auto o = SyncFixture::overrides();
        o.push_back(test::signedInAs(usuario));
        return o;
    }
    // A good pull answer is the default, and a test replaces it where it needs another. The
    // sign-in state is awaited so that a controller created later finds the user at once instead
    // of a loading state.
    void preparar() override {
        SyncFixture::preparar();
        pullAnswers("T1");
        runSync(container().read(auth_controller::authControllerProvider.future()));
    }

    // Creates the controller, as the indicator does when first shown.
    void crear() {
        // The final argument asks for the current state at once, which is why each recorded
        // sequence begins with "desconocido".
        sub = container().listen<SyncState>(
            sync_controller::syncControllerProvider,
            [this](const SyncState *, const SyncState &s) {
                estados.push_back(s.estado);
                ultimo = s;
            },
            true);
    }
    // Looks at the last recorded state alone, so it returns at once if that state is already
    // there. To wait for a second good run, tests count states or pulls instead.
    bool esperar(SyncEstado estado) {
        return test::waitUntil([&] { return !estados.empty() && estados.back() == estado; });
    }
    // Stands in for the number of runs that got as far as the service.
    size_t pulls() const { return service.requests("GET", "/sync/pull").size(); }
    // Sets the sign-in state directly, without a login request that would show up among the
    // service's requests; nullopt signs out.
    void firmar(std::optional<UserModel> u) {
        container().read(auth_controller::authControllerProvider.notifier())
            ->setState(state::AsyncValue<std::optional<UserModel>>::data(std::move(u)));
    }
};

using E = SyncEstado;

TEST_F(SyncControllerTest, RunsOnceRightAwayThenEvery120Seconds) {
    crear();
    EXPECT_EQ(estados, std::vector<E>{E::desconocido});
    // Two timers from the start: one of zero length for the first run and the 120 s tick.
    EXPECT_EQ(timers.pending(), (std::vector<std::chrono::milliseconds>{0ms, 120000ms}));
    test::processEvents();
    EXPECT_EQ(pulls(), 0u) << "the first run waits for the end of the current step";

    // Advancing by nothing fires the timer that is already due, which starts the first run.
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::sincronizado));
    EXPECT_EQ(estados, (std::vector<E>{E::desconocido, E::sincronizando, E::sincronizado}));
    EXPECT_EQ(ultimo.error, std::nullopt);
    EXPECT_EQ(pulls(), 1u);

    // 119 s is one short of the tick, so the count stays at 1; the second added below completes
    // the 120 s.
    timers.advance(119s);
    test::processEvents();
    EXPECT_EQ(pulls(), 1u);
    timers.advance(1s);
    // Waiting for "sincronizado" would return at once, as the first run ended there. Five states
    // mean the second run has added its two.
    ASSERT_TRUE(test::waitUntil([&] { return estados.size() == 5; }));
    EXPECT_EQ(estados, (std::vector<E>{E::desconocido, E::sincronizando, E::sincronizado, E::sincronizando,
                                       E::sincronizado}));
    EXPECT_EQ(pulls(), 2u);
    EXPECT_EQ(toString(E::sinConexion), "SyncEstado.sinConexion");
}

TEST_F(SyncControllerTest, OfflineNoRequestAConnectionStartsARunAndLosingItChangesNothing) {
    fakes.connectivity->current = {platform::ConnectionType::none};
    crear();
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::sinConexion));
    // Without a connection the run ends before "sincronizando" is shown, so the state goes
    // straight from the first to the last.
    EXPECT_EQ(estados, (std::vector<E>{E::desconocido, E::sinConexion}));
    EXPECT_TRUE(service.requests().empty());

    fakes.connectivity->setOnline(false);
    test::processEvents();
    EXPECT_EQ(estados.size(), 2u) << "a report without a connection starts nothing";

    // The timers stand still here, so the run that follows can come from the report alone.
    fakes.connectivity->setOnline(true);
    ASSERT_TRUE(esperar(E::sincronizado));
    fakes.connectivity->setOnline(false);
    test::processEvents();
    EXPECT_EQ(estados.back(), E::sincronizado);
    // One pull in all: neither the offline run nor the two reports of a lost connection asked for
    // anything.
    EXPECT_EQ(pulls(), 1u);
}

TEST_F(SyncControllerTest, AFailedRunShowsItsTextUntilTheNextGoodOne) {
    service.on("GET", "/sync/pull", Answer::json(500, {{"message", "boom"}}));
    crear();
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::error));
    // The text is made from the status; the "boom" of the body does not reach the user.
    EXPECT_EQ(ultimo.error, "Error del servidor (500)");

    pullAnswers("T2");
    timers.advance(120s);
    ASSERT_TRUE(esperar(E::sincronizado));
    // A good run has to clear the text as well as the state, or the old error would stay beside a
    // good result.
    EXPECT_EQ(ultimo.error, std::nullopt);
}

TEST_F(SyncControllerTest, ServiceOutOfReachKeepsTheOperationsCounted) {
    encolar("crear_cliente", "c1", {{"id", "c1"}});
    // Both routes are cut: the queued operation cannot be sent, and the pull cannot succeed and
    // hide that.
    service.on("POST", "/clientes", Answer::dropped());
    service.on("GET", "/sync/pull", Answer::dropped());
    crear();
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::error));
    EXPECT_EQ(ultimo.error, "No se pudo conectar con el servidor");
    // The count comes from its own provider, which may still be loading on the first reads, so the
    // value is looked at only once there is one.
    ASSERT_TRUE(test::waitUntil([&] {
        auto count = container().read(sync_providers::operacionesPendientesCountProvider);
        return count.hasValue() && count.value() == 1;
    }));
    // An unanswered request does not count as an attempt. A 503 does, as the test of the growing
    // waits shows: three of them leave 3.
    EXPECT_EQ(operaciones().at(0).intentos, 0);
}

TEST_F(SyncControllerTest, TriggersDuringARunAreDropped) {
    test::CompuertaPorTurnos pull;
    // The gate holds the answer back, which keeps the first run open for as long as the test needs
    // to send triggers into it.
    service.on("GET", "/sync/pull", pull.retener(Answer::json(OJson{{"server_time", "T1"}})));
    crear();
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::sincronizando));
    fakes.connectivity->setOnline(true);
    timers.advance(120s); // the tick comes while the first run still waits for its answer
    fakes.connectivity->setOnline(true);
    pull.abrir();
    ASSERT_TRUE(esperar(E::sincronizado));
    test::processEvents();
    EXPECT_EQ(pulls(), 1u);
    // One check of the connection for four triggers: a dropped one is turned away before it looks
    // at the connectivity, and none is saved up to run after the gate opens.
    EXPECT_EQ(fakes.connectivity->checks, 1);

    // A tick and a connectivity report that come together: one run.
    timers.advance(120s);
    // The tick just fired has already begun a run, so this report meets it and is dropped; the
    // total goes from one pull to two, not three.
    fakes.connectivity->setOnline(true);
    ASSERT_TRUE(test::waitUntil([&] { return estados.size() == 5; }));
    ASSERT_TRUE(esperar(E::sincronizado));
    EXPECT_EQ(pulls(), 2u);
    EXPECT_EQ(estados, (std::vector<E>{E::desconocido, E::sincronizando, E::sincronizado, E::sincronizando,
                                       E::sincronizado}));
}

TEST_F(SyncControllerTest, NoRunWhileNobodyIsSignedIn) {
    encolar("crear_cliente", "c1", {{"id", "c1"}});
    service.on("POST", "/clientes", Answer::json(201, OJson::object()));
    // Signed out before the controller exists, so even its first run finds nobody.
    firmar(std::nullopt);
    crear();
    timers.advance(0ms);
    fakes.connectivity->setOnline(true);
    timers.advance(120s);
    test::processEvents();
    EXPECT_EQ(estados, std::vector<E>{E::desconocido});
    EXPECT_TRUE(service.requests().empty());
    // The user is looked at before the connection: all three triggers stop there, and the state
    // stays "desconocido" instead of turning to "sinConexion" or an error.
    EXPECT_EQ(fakes.connectivity->checks, 0);
    EXPECT_EQ(operaciones().at(0).estado, "pendiente") << "the queue waits for a signed-in run";

    // The sign-in itself starts the run that sends it.
    firmar(test::user("Ana"));
    // No timer moves between the sign-in and this wait, so the run does not depend on the next
    // tick.
    ASSERT_TRUE(esperar(E::sincronizado));
    EXPECT_TRUE(operaciones().empty());

    // Signed out again: the state stays as it was.
    firmar(std::nullopt);
    timers.advance(120s);
    fakes.connectivity->setOnline(true);
    test::processEvents();
    EXPECT_EQ(estados.back(), E::sincronizado);
    EXPECT_EQ(pulls(), 1u);
}

// Another user of another business.
UserModel usuarioDeOtroNegocioSincronizado() {
    // User and tenant both differ from the fixture's Ana, so nothing of her session may carry
    // over.
    UserModel u = test::user("Beto");
    u.id = QStringLiteral("u2");
    u.tenantId = QStringLiteral("t2");
    return u;
}

TEST_F(SyncControllerTest, ANewSessionStartsCleanAndRunsAtOnce) {
    service.on("GET", "/sync/pull", Answer::json(500, {{"message", "boom"}}));
    crear();
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::error));

    // Signed out, the last outcome stays; the next session does not inherit it.
    firmar(std::nullopt);
    test::processEvents();
    // Signing out alone does not reset the state; the reset comes with the next session.
    EXPECT_EQ(ultimo.estado, E::error);
    pullAnswers("T2");
    firmar(usuarioDeOtroNegocioSincronizado());
    // Compared right after the sign-in, before any event is processed: the old error is gone at
    // once and not first when the new run reports.
    EXPECT_EQ(ultimo, SyncState{});
    ASSERT_TRUE(esperar(E::sincronizado)) << "a run right away, not at the next tick";
    EXPECT_EQ(ultimo.error, std::nullopt);
    // One pull failed for the first session and one succeeded for the second.
    EXPECT_EQ(pulls(), 2u);

    // The same user and business again (a refreshed user) is the same session.
    estados.clear();
    // An equal user set again must cause neither a reset nor a run, otherwise each refresh of the
    // user would blink the indicator and pull once more.
    firmar(usuarioDeOtroNegocioSincronizado());
    test::processEvents();
    EXPECT_TRUE(estados.empty());
    EXPECT_EQ(pulls(), 2u);
}

TEST_F(SyncControllerTest, ARunOfTheSessionBeforeStoresNothingAndTheNewSessionRunsAfterIt) {
    test::CompuertaPorTurnos pull;
    service.on("GET", "/sync/pull",
               pull.retenerEnTurno({Answer::json(500, {{"message", "boom"}}), Answer::json(OJson{{"server_time", "T2"}})}, 0));
    crear();
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::sincronizando));

    firmar(usuarioDeOtroNegocioSincronizado());
    test::processEvents(); // the new session's run meets the old one still running
    EXPECT_EQ(ultimo, SyncState{});
    pull.abrir();
    // The second pull can start only once the first has its answer: two runs do not overlap, and
    // the new session's run is put off, not lost.
    ASSERT_TRUE(test::waitUntil([&] { return pulls() == 2; }));
    ASSERT_TRUE(esperar(E::sincronizado));
    // The second "desconocido" is the reset at the change of session. The held 500 arrives after
    // it, and an "error" in the list would mean the old run had written into the new session.
    EXPECT_EQ(estados, (std::vector<E>{E::desconocido, E::sincronizando, E::desconocido, E::sincronizando,
                                       E::sincronizado}))
        << "the failure of the first session's run never showed";
}

// Every session begun in the run starts one, a session the service confirms too; the same user
// answered again does not.
TEST_F(SyncControllerTest, EachNewOrConfirmedSessionStartsARunAndTheSameUserAnsweredAgainDoesNot) {
    crear();
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::sincronizado));
    ASSERT_EQ(pulls(), 1u);

    firmar(test::user("Ana"));
    test::processEvents();
    EXPECT_EQ(pulls(), 1u) << "the same session";

    firmar(std::nullopt);
    UserModel recordado = test::user("Ana");
    // A remembered user whom the service has not confirmed yet: signed in for the app, but no run
    // may start on it.
    recordado.sinVerificar = true;
    firmar(recordado);
    test::processEvents();
    EXPECT_EQ(pulls(), 1u) << "nothing goes out before the service confirms the session";
    // The same user without the mark counts as a change here, unlike the repeated sign-in at the
    // start, because the confirmation is what allows the run.
    firmar(test::user("Ana"));
    ASSERT_TRUE(test::waitUntil([&] { return pulls() == 2; }));
    ASSERT_TRUE(esperar(E::sincronizado));

    firmar(std::nullopt);
    firmar(test::user("Bruno"));
    ASSERT_TRUE(test::waitUntil([&] { return pulls() == 3; }));
}

TEST_F(SyncControllerTest, LivesUnwatchedUntilTheContainerGoes) {
    crear();
    sub.cancel();
    // The flush gives the container its chance to drop what nobody watches; the controller must
    // outlast it, or synchronisation would stop when the indicator is hidden.
    container().flush();
    test::processEvents();
    EXPECT_TRUE(container().exists(sync_controller::syncControllerProvider));
    timers.advance(0ms);
    ASSERT_TRUE(test::waitUntil([&] { return pulls() == 1; }));
    // With the subscription cancelled nothing is recorded any more, so the state is read from the
    // container.
    ASSERT_TRUE(test::waitUntil(
        [&] { return container().read(sync_controller::syncControllerProvider).estado == E::sincronizado; }));

    container().dispose();
    EXPECT_TRUE(timers.pending().empty()) << "timer cancelled";
    // With the container gone the connectivity subscription must be gone too; a report now finds
    // no one to start a run.
    fakes.connectivity->setOnline(true);
    test::processEvents();
    EXPECT_EQ(pulls(), 1u);
}

} // namespace

TEST(SyncControllerEspera, TheWaitAfterARefusalForNowDoublesUpToTenMinutes) {
    // The wait is 15 s doubled for each refusal after the first: the sixth gives 15 × 32 = 480 s,
    // the seventh would give 960 s and is cut to 600 s. The case of 40 shows that the cap still
    // holds far beyond that.
    const std::pair<int, std::chrono::milliseconds> casos[] = {
        {1, 15s}, {2, 30s}, {3, 60s}, {4, 120s}, {5, 240s}, {6, 480s}, {7, 600s}, {40, 600s}};
    for (const auto &[n, espera] : casos) EXPECT_EQ(SyncController::esperaTras(n), espera) << n;
}

TEST_F(SyncControllerTest, AnOperationTurnedAwayForNowIsRetriedAfterGrowingWaitsThenShownStuckAndKeepsItsPlace) {
    // Order matters: the opening of the register is queued first, and the customer behind it must
    // not overtake it while it is refused.
    encolar("abrir_caja", "k1", {{"id", "k1"}, {"monto_inicial", 1000}});
    encolar("crear_cliente", "c1", {{"id", "c1"}, {"nombre", "Ana"}});
    service.on("POST", "/caja/abrir", Answer::json(503, {{"message", "Mantenimiento programado"}}));
    service.on("POST", "/clientes", Answer::json(201, {{"id", "c1"}}));
    auto intentosDeApertura = [&] { return service.requests("POST", "/caja/abrir").size(); };
    // No value yet is treated as an empty list, so callers can poll the size without a check of
    // their own.
    auto trabadas = [&] {
        const auto v = container().read(sync_providers::operacionesTrabadasProvider);
        return v.hasValue() ? v.value() : std::vector<OperacionRechazada>{};
    };
    // A local subscription that keeps the list of stuck operations watched; the one made by crear
    // goes into the fixture's member of the same name, so both live side by side.
    auto sub = container().listen<state::AsyncValue<std::vector<OperacionRechazada>>>(
        sync_providers::operacionesTrabadasProvider, [](const auto *, const auto &) {});
    crear();
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::error));
    EXPECT_EQ(intentosDeApertura(), 1u);

    // 15 s, then 30 s: nothing earlier, not even the 120 s tick or a connection report.
    for (const auto &[espera, intentos] : std::vector<std::pair<std::chrono::milliseconds, size_t>>{{15s, 2}, {30s, 3}}) {
        // First up to one second before the end of the wait, 14 s and then 29 s, where the
        // connection report must not cut it short; the missing second below then brings the retry.
        timers.advance(espera - 1s);
        fakes.connectivity->setOnline(true);
        test::processEvents();
        EXPECT_EQ(intentosDeApertura(), intentos - 1);
        timers.advance(1s);
        // Both conditions are needed: the request is counted before its answer has been handled,
        // and only the return to "error" tells that the run is over and the next wait has been
        // set.
        ASSERT_TRUE(test::waitUntil([&] { return intentosDeApertura() == intentos && estados.back() == E::error; }));
    }
    EXPECT_TRUE(service.requests("POST", "/clientes").empty()) << "the queue keeps its order";
    ASSERT_TRUE(test::waitUntil([&] { return trabadas().size() == 1; }));
    EXPECT_EQ(trabadas()[0].tipo, "abrir_caja");
    // The first run and the two retries make three refusals, each counted, unlike a dropped
    // request.
    EXPECT_EQ(trabadas()[0].intentos, 3);
    EXPECT_EQ(operacion_rechazada::motivo(trabadas()[0].ultimoError), "Mantenimiento programado");

    // Taken at last: the stuck one goes, and the one behind it follows in the same run.
    service.on("POST", "/caja/abrir", Answer::json(201, {{"id", "k1"}}));
    // 60 s is the wait after the third refusal. With the 15 s and 30 s before it, 105 s have
    // passed since the start, which leaves 15 s to the tick that was set at 120 s.
    timers.advance(60s);
    ASSERT_TRUE(esperar(E::sincronizado));
    EXPECT_EQ(replayed(), (std::vector<std::string>{"POST /caja/abrir", "POST /caja/abrir", "POST /caja/abrir",
                                                    "POST /caja/abrir", "POST /clientes"}));
    EXPECT_GE(service.requests("GET", "/caja/actual").size(), 4u) << "after each run the register it may have opened is read";
    EXPECT_TRUE(operaciones().empty());
    ASSERT_TRUE(test::waitUntil([&] { return trabadas().empty(); }));

    // Back to the plain rhythm: only the 120 s tick is left (15 s from now).
    EXPECT_EQ(timers.pending(), std::vector<std::chrono::milliseconds>{15000ms});
}
