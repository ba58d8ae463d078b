// When synchronisation runs, and the state it leaves.
#include "app/core/offline/sync_fixture.h"
#include "compuerta_por_turnos.h"
#include "fake_timers.h"

#include "controllers/auth_controller.h"
#include "controllers/sync_controller.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test::Answer;
using test::runSync;

namespace {

class SyncControllerTest : public test::SyncFixture {
protected:
    test::FakeTimers timers;
    test::FakeTimersScope timersScope{timers};
    std::optional<UserModel> usuario = test::user("Ana");
    std::vector<SyncEstado> estados;
    SyncState ultimo;
    async::Subscription sub;

    std::vector<state::Override> overrides() override {
        auto o = SyncFixture::overrides();
        o.push_back(test::signedInAs(usuario));
        return o;
    }
    void preparar() override {
        SyncFixture::preparar();
        pullAnswers("T1");
        runSync(container().read(auth_controller::authControllerProvider.future()));
    }

    // Creates the controller, as the indicator does when first shown.
    void crear() {
        sub = container().listen<SyncState>(
            sync_controller::syncControllerProvider,
            [this](const SyncState *, const SyncState &s) {
                estados.push_back(s.estado);
                ultimo = s;
            },
            true);
    }
    bool esperar(SyncEstado estado) {
        return test::waitUntil([&] { return !estados.empty() && estados.back() == estado; });
    }
    size_t pulls() const { return service.requests("GET", "/sync/pull").size(); }
    void firmar(std::optional<UserModel> u) {
        container().read(auth_controller::authControllerProvider.notifier())
            ->setState(state::AsyncValue<std::optional<UserModel>>::data(std::move(u)));
    }
};

using E = SyncEstado;

TEST_F(SyncControllerTest, RunsOnceRightAwayThenEvery120Seconds) {
    crear();
    EXPECT_EQ(estados, std::vector<E>{E::desconocido});
    EXPECT_EQ(timers.pending(), (std::vector<std::chrono::milliseconds>{0ms, 120000ms}));
    test::processEvents();
    EXPECT_EQ(pulls(), 0u) << "the first run waits for the end of the current step";

    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::sincronizado));
    EXPECT_EQ(estados, (std::vector<E>{E::desconocido, E::sincronizando, E::sincronizado}));
    EXPECT_EQ(ultimo.error, std::nullopt);
    EXPECT_EQ(pulls(), 1u);

    timers.advance(119s);
    test::processEvents();
    EXPECT_EQ(pulls(), 1u);
    timers.advance(1s);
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
    EXPECT_EQ(estados, (std::vector<E>{E::desconocido, E::sinConexion}));
    EXPECT_TRUE(service.requests().empty());

    fakes.connectivity->setOnline(false);
    test::processEvents();
    EXPECT_EQ(estados.size(), 2u) << "a report without a connection starts nothing";

    fakes.connectivity->setOnline(true);
    ASSERT_TRUE(esperar(E::sincronizado));
    fakes.connectivity->setOnline(false);
    test::processEvents();
    EXPECT_EQ(estados.back(), E::sincronizado);
    EXPECT_EQ(pulls(), 1u);
}

TEST_F(SyncControllerTest, AFailedRunShowsItsTextUntilTheNextGoodOne) {
    service.on("GET", "/sync/pull", Answer::json(500, {{"message", "boom"}}));
    crear();
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::error));
    EXPECT_EQ(ultimo.error, "Error del servidor (500)");

    pullAnswers("T2");
    timers.advance(120s);
    ASSERT_TRUE(esperar(E::sincronizado));
    EXPECT_EQ(ultimo.error, std::nullopt);
}

TEST_F(SyncControllerTest, ServiceOutOfReachKeepsTheOperationsCounted) {
    encolar("crear_cliente", "c1", {{"id", "c1"}});
    service.on("POST", "/clientes", Answer::dropped());
    service.on("GET", "/sync/pull", Answer::dropped());
    crear();
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::error));
    EXPECT_EQ(ultimo.error, "No se pudo conectar con el servidor");
    ASSERT_TRUE(test::waitUntil([&] {
        auto count = container().read(sync_providers::operacionesPendientesCountProvider);
        return count.hasValue() && count.value() == 1;
    }));
    EXPECT_EQ(operaciones().at(0).intentos, 0);
}

TEST_F(SyncControllerTest, TriggersDuringARunAreDropped) {
    test::CompuertaPorTurnos pull;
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
    EXPECT_EQ(fakes.connectivity->checks, 1);

    // A tick and a connectivity report that come together: one run.
    timers.advance(120s);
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
    firmar(std::nullopt);
    crear();
    timers.advance(0ms);
    fakes.connectivity->setOnline(true);
    timers.advance(120s);
    test::processEvents();
    EXPECT_EQ(estados, std::vector<E>{E::desconocido});
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(fakes.connectivity->checks, 0);
    EXPECT_EQ(operaciones().at(0).estado, "pendiente") << "the queue waits for a signed-in run";

    firmar(test::user("Ana"));
    timers.advance(120s);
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

TEST_F(SyncControllerTest, LivesUnwatchedUntilTheContainerGoes) {
    crear();
    sub.cancel();
    container().flush();
    test::processEvents();
    EXPECT_TRUE(container().exists(sync_controller::syncControllerProvider));
    timers.advance(0ms);
    ASSERT_TRUE(test::waitUntil([&] { return pulls() == 1; }));
    ASSERT_TRUE(test::waitUntil(
        [&] { return container().read(sync_controller::syncControllerProvider).estado == E::sincronizado; }));

    container().dispose();
    EXPECT_TRUE(timers.pending().empty()) << "timer cancelled";
    fakes.connectivity->setOnline(true);
    test::processEvents();
    EXPECT_EQ(pulls(), 1u);
}

} // namespace
