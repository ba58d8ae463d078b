// This computer's register as the whole run sees it, and the register history.
#include "intencion_de_prueba.h"
#include "app_fixture.h"
#include "compuerta_por_turnos.h"
#include "fake_timers.h"
#include "local_database.h"

#include "controllers/caja_controller.h"
#include "core/network/api_error.h"

using test::Answer;
using OJson = nlohmann::ordered_json;
using CajaState = state::AsyncValue<std::optional<CajaModel>>;
namespace cc = caja_controller;

namespace {

// The amount is always 1000, so an amount other than that in a test comes from its own call or
// answer, not from here.
OJson periodoCaja(const std::string &id, const std::string &estado = "abierta") {
    return {{"id", id}, {"monto_inicial", 1000}, {"estado", estado}};
}

// "loading", "error", "none" or the period's id.
std::string cajaEstado(const CajaState &s) {
    // The order matters: a failed refresh keeps the last value as its past, so a state can have
    // both an error and a period. Testing the value first would name such a state "c1" instead of
    // "error".
    if (s.isLoading()) return "loading";
    if (s.hasError()) return "error";
    return s.value() ? s.value()->id.toStdString() : "none";
}

} // namespace

// Runs the controller on a fake clock, a database file of its own and a fixed device id, so
// retries, local rows and the request's query are all under the test's control.
class CajaControllerTest : public test::AppFixture {
protected:
    test::TempDatabaseFile file;
    // Retries of a failed build wait for a clock that only the test moves.
    test::FakeTimers timers;
    std::unique_ptr<test::FakeTimersScope> timersScope;
    std::vector<state::Override> overrides() override { return {test::localDatabaseOverride(file)}; }

    void SetUp() override {
        // The fake clock goes in before the base sets up and comes out after it has torn down, so
        // no timer of the container ever meets the real clock.
        timersScope = std::make_unique<test::FakeTimersScope>(timers);
        AppFixture::SetUp();
        // The register is looked up by device, so a known id makes the query predictable:
        // device_id=dev-1.
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    }
    void TearDown() override {
        AppFixture::TearDown();
        timersScope.reset();
    }

    std::shared_ptr<CajaController> controller() { return container().read(cc::cajaControllerProvider.notifier()); }
    CajaState state() { return container().read(cc::cajaControllerProvider); }
    CajaState settled() {
        EXPECT_TRUE(test::waitUntil([&] { return !state().isLoading(); }));
        return state();
    }
    // Records every state the controller takes from now on.
    std::vector<std::string> *record() {
        // The fixture owns the vector and the listener writes through the plain pointer, so the
        // pointer returned is good only until the next record().
        auto *seen = new std::vector<std::string>;
        recorded_.reset(seen);
        sub_ = container().listen<CajaState>(cc::cajaControllerProvider,
                                             [seen](const CajaState *, const CajaState &next) { seen->push_back(cajaEstado(next)); });
        return seen;
    }

private:
    std::unique_ptr<std::vector<std::string>> recorded_;
    // Declared after the vector, so it is destroyed before it: the listener's target outlives the
    // subscription.
    async::Subscription sub_;
};

TEST_F(CajaControllerTest, TheFirstLoadIsThisDevicesPeriodNoneOrTheFailure) {
    service.on("GET", "/caja/actual", Answer::json(periodoCaja("c1")));
    // The first read starts the load and returns at once, so the loading state can be seen before
    // the answer.
    EXPECT_EQ(cajaEstado(state()), "loading");
    EXPECT_EQ(cajaEstado(settled()), "c1");
    EXPECT_EQ(service.last().target, "/caja/actual?device_id=dev-1");

    // Each case needs a new container. In the same one the next load would be a refresh, with the
    // earlier period as its past.
    resetContainer();
    service.on("GET", "/caja/actual", Answer::json(404, {{"message", "Sin caja"}}));
    // A 404 is a valid answer, meaning that no register is open, and so gives data without a
    // value. Only the 500 below counts as a failure.
    EXPECT_EQ(cajaEstado(settled()), "none");

    resetContainer();
    service.on("GET", "/caja/actual", Answer::json(500, {{"message", "Error"}}));
    EXPECT_EQ(cajaEstado(settled()), "error");
}

TEST_F(CajaControllerTest, RefreshPassesThroughLoadingAndNeverFails) {
    service.on("GET", "/caja/actual", Answer::json(periodoCaja("c1")));
    settled();
    auto *seen = record();

    service.on("GET", "/caja/actual", Answer::json(500, {{"message", "Error"}}));
    // runSync() would rethrow a failure, so passing this line already shows that refresh() puts
    // the 500 in the state and does not throw it.
    test::runSync(controller()->refresh());
    EXPECT_EQ(*seen, (std::vector<std::string>{"loading", "error"}));
    // A failure keeps the last value as its past.
    EXPECT_EQ(state().valueOrNull()->value().id, "c1");

    // A lost connection is treated unlike the 500: the local table is asked instead, and its
    // answer is taken as the state.
    service.on("GET", "/caja/actual", Answer::dropped());
    test::runSync(controller()->refresh());
    EXPECT_EQ(cajaEstado(state()), "none"); // no local row: no open register

    service.on("GET", "/caja/actual", Answer::json(periodoCaja("c2")));
    test::runSync(controller()->refresh());
    // The record runs on over all three refreshes, two entries each: loading, then the result.
    EXPECT_EQ(*seen, (std::vector<std::string>{"loading", "error", "loading", "none", "loading", "c2"}));
}

TEST_F(CajaControllerTest, OpeningHoldsTheNewPeriodThenReloads) {
    service.on("GET", "/caja/actual", Answer::json(404, {{"message", "Sin caja"}}));
    settled();
    auto *seen = record();
    service.on("POST", "/caja/abrir", Answer::json(periodoCaja("nueva")));
    service.on("GET", "/caja/actual", Answer::json(periodoCaja("recargada")));
    test::runSync(controller()->abrir(test::intencion(), 2500));
    // The different ids show where each state came from: "nueva" from the opening's own answer,
    // "recargada" from the reload after it. No loading comes first, as the state is left alone
    // until the opening is accepted.
    EXPECT_EQ(*seen, (std::vector<std::string>{"nueva", "loading", "recargada"}));
    EXPECT_EQ(service.requests("POST", "/caja/abrir").at(0).json()["monto_inicial"], 2500);

    // A refused opening reaches the caller and changes nothing.
    seen->clear();
    service.on("POST", "/caja/abrir", Answer::json(422, {{"message", "Ya hay una caja abierta"}}));
    EXPECT_THROW(test::runSync(controller()->abrir(test::intencion(), 100)), ApiError);
    // Not even a loading state was recorded: a refused opening neither touches the state nor
    // reloads.
    EXPECT_TRUE(seen->empty());
    EXPECT_EQ(cajaEstado(state()), "recargada");
}

TEST_F(CajaControllerTest, ARefreshBegunBeforeAnOpeningAndAnsweredAfterItChangesNothing) {
    service.on("GET", "/caja/actual", Answer::json(404, {{"message", "Sin caja"}}));
    settled();
    // The first reload is answered late, with the register still closed; the next at once.
    test::CompuertaPorTurnos primera;
    // The 0 picks the answer to hold back, the first of the two. The second, with the new period,
    // goes out at once.
    service.on("GET", "/caja/actual",
               primera.retenerEnTurno({Answer::json(404, {{"message", "Sin caja"}}), Answer::json(periodoCaja("nueva"))}, 0));
    auto stale = controller()->refresh();
    // The two requests are the first load and the older refresh. Waiting for them makes sure the
    // refresh takes the held answer; otherwise the opening's reload could take it and wait for a
    // gate not yet open.
    ASSERT_TRUE(service.waitForRequests(2));
    service.on("POST", "/caja/abrir", Answer::json(periodoCaja("nueva")));
    test::runSync(controller()->abrir(test::intencion(), 2500));
    EXPECT_EQ(cajaEstado(state()), "nueva");
    primera.abrir();
    // The older refresh is run to its end, so its "no register" has arrived and had its chance to
    // overwrite the state before the check.
    test::runSync(std::move(stale));
    EXPECT_EQ(cajaEstado(state()), "nueva") << "the late answer of the older reload is dropped";
    // The first load, the older refresh and the opening's reload: dropping the late answer causes
    // no further request.
    EXPECT_EQ(service.requests("GET", "/caja/actual").size(), 3u);
}

TEST_F(CajaControllerTest, OpeningOfflineShowsThePendingPeriodFromTheLocalTable) {
    service.on("GET", "/caja/actual", Answer::json(404, {{"message", "Sin caja"}}));
    settled();
    service.on("POST", "/caja/abrir", Answer::dropped());
    service.on("GET", "/caja/actual", Answer::dropped());
    // Neither the opening nor the reload reaches the service, yet the call succeeds: the period is
    // kept locally and the reload finds it there, marked as still to be sent.
    test::runSync(controller()->abrir(test::intencion(), 2500));
    const CajaState s = state();
    ASSERT_TRUE(s.isData());
    ASSERT_TRUE(s.value().has_value());
    EXPECT_TRUE(s.value()->pendienteSync);
    EXPECT_EQ(s.value()->montoInicial, 2500);
    EXPECT_EQ(s.value()->resumen, std::nullopt);
}

TEST_F(CajaControllerTest, ClosingLeavesNoRegisterAndAnswersTheClosedPeriod) {
    service.on("GET", "/caja/actual", Answer::json(periodoCaja("c1")));
    settled();
    auto *seen = record();
    OJson cerrada = periodoCaja("c1", "cerrada");
    // The figures agree: 1300 counted against the 1000 of the opening leaves 300. The amount comes
    // from the service's answer, which is what cerrar() must hand back.
    cerrada["diferencia"] = 300;
    service.on("POST", "/caja/cerrar", Answer::json(cerrada));
    const CajaModel resultado = test::runSync(controller()->cerrar(1300));
    EXPECT_EQ(resultado.diferencia, 300);
    // Closing goes straight to "none" with no loading between: the accepted answer is enough to
    // know that no register is open.
    EXPECT_EQ(*seen, (std::vector<std::string>{"none"}));
    EXPECT_EQ(service.requests("GET", "/caja/actual").size(), 1u); // no reload

    resetContainer();
    service.on("GET", "/caja/actual", Answer::json(periodoCaja("c1")));
    settled();
    seen = record();
    service.on("POST", "/caja/cerrar", Answer::json(500, {{"message", "Error"}}));
    // A refused closing must leave the register open on screen, so the error goes to the caller
    // and the state still says "c1".
    EXPECT_THROW(test::runSync(controller()->cerrar(1300)), ApiError);
    EXPECT_TRUE(seen->empty());
    EXPECT_EQ(cajaEstado(state()), "c1");
}

TEST_F(CajaControllerTest, AMovementReloadsTheRegisterAndAFailureReachesTheCaller) {
    service.on("GET", "/caja/actual", Answer::json(periodoCaja("c1")));
    settled();
    auto *seen = record();
    service.on("POST", "/caja/movimiento", Answer::json({{"id", "m1"}, {"tipo", "ingreso"}, {"monto", 500}}));
    test::runSync(controller()->registrarMovimiento(test::intencion(), 500, "Cambio", "ingreso"));
    // The movement's answer does not hold the period, so the register is fetched again. Unlike an
    // opening, there is no state of its own before the loading.
    EXPECT_EQ(*seen, (std::vector<std::string>{"loading", "c1"}));
    EXPECT_EQ(service.requests("GET", "/caja/actual").size(), 2u);

    seen->clear();
    service.on("POST", "/caja/movimiento", Answer::json(422, {{"message", "Monto inválido"}}));
    EXPECT_THROW(test::runSync(controller()->registrarMovimiento(test::intencion(), 500, "Cambio", "ingreso")), ApiError);
    // A refused movement changes nothing at the service, so there is no reload and no state is
    // recorded.
    EXPECT_TRUE(seen->empty());
}

TEST_F(CajaControllerTest, HistoryIsKeptUntilInvalidatedEvenAcrossOpeningAndClosing) {
    // Numbers the answers, so the id shows which one is being read: "c1" is the first fetch, "c2"
    // a second one.
    int page = 0;
    service.on("GET", "/caja/historial", [&page](const test::RecordedRequest &) {
        ++page;
        return Answer::json({{"data", {periodoCaja("c" + std::to_string(page), "cerrada")}},
                             {"current_page", 1},
                             {"last_page", 1},
                             {"total", 1}});
    });
    service.on("GET", "/caja/actual", Answer::json(404, {{"message", "Sin caja"}}));
    service.on("POST", "/caja/abrir", Answer::json(periodoCaja("c9")));
    const auto historial = [&] { return test::runSync(container().read(cc::cajaHistorialProvider.future())); };
    EXPECT_EQ(historial().data.at(0).id, "c1");
    settled();
    test::runSync(controller()->abrir(test::intencion(), 100));
    // The register has just changed and nobody watches the history. If either were a reason to
    // drop it, this would do so and the next read would give "c2".
    container().flush();
    test::processEvents();
    EXPECT_EQ(historial().data.at(0).id, "c1");
    EXPECT_EQ(service.requests("GET", "/caja/historial").size(), 1u);
    container().invalidate(cc::cajaHistorialProvider);
    EXPECT_EQ(historial().data.at(0).id, "c2");
}
