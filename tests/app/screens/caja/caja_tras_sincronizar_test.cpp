// A sale made without the service and replayed later is a write like the others: the register
// page and the home's register card show it once the replay ends, without their refresh.
#include "app/screens/caja/caja_pages_fixture.h"

#include "controllers/sync_controller.h"
#include "core/offline/offline_queue.h"
#include "providers/sync_providers.h"
#include "screens/caja/caja_screen.h"
#include "screens/home/home_screen.h"
#include "screens/home/resumen_del_dia.h"
#include "screens/home/tarjetas_de_estado.h"

#include <atomic>

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;

namespace caja_tras_sincronizar_test {

// Plays sales that wait in the offline queue through the synchronisation and checks what the
// register page and the home's register card show afterwards. A scripted service answers the
// register read, and its totals grow once a sale has been posted to it, so new figures on screen
// prove a new read. Both tests let the starting synchronisation finish first, then queue a sale,
// run the synchronisation by hand and compare request counts taken before and after it.
class CajaTrasSincronizarTest : public test::CajaPagesFixture {
protected:
    static constexpr qint64 kVenta = 777700;
    // Shared with the handlers, which hold their own copy of the pointer: the POST handler sets it
    // and the register handler reads it. It starts false for each test, as the fixture is built
    // anew.
    std::shared_ptr<std::atomic<bool>> ventaRecibida = std::make_shared<std::atomic<bool>>(false);

    void SetUp() override {
        CajaPagesFixture::SetUp();
        // The service's register holds the sale once the replay brought it.
        service.on("GET", "/caja/actual", [recibida = ventaRecibida](const test::RecordedRequest &) {
            // Amounts travel in hundredths: kVenta is 7777.00, so sales go from 12500.00 to
            // 20277.00 and cash from 9700.00 to 17477.00.
            OJson caja = test::cajaAbiertaJson();
            if (*recibida) {
                caja["resumen"]["ventas"] = caja["resumen"]["ventas"].get<qint64>() + kVenta;
                caja["resumen"]["total_efectivo"] = caja["resumen"]["total_efectivo"].get<qint64>() + kVenta;
            }
            return Answer::json(caja);
        });
        service.on("POST", "/ventas", [recibida = ventaRecibida](const test::RecordedRequest &) {
            *recibida = true;
            return Answer::json(201, {{"id", "v-offline"}, {"numero", 42}, {"total", kVenta}});
        });
        service.on("GET", "/sync/pull", Answer::json({{"server_time", "T1"}}));
        service.on("GET", "/ventas/estadisticas", Answer::json(404, {{"message", "-"}}));
        service.on("GET", "/notificaciones", Answer::json({{"total", 0}, {"data", OJson::array()}}));
    }
    // The run the synchronisation starts with, with nothing queued yet, over.
    void primeraCorrida() {
        // Without this wait the starting run could still be going when a test takes its counts,
        // and its pull would be added to the one the test expects.
        timers.advance(0ms);
        ASSERT_TRUE(test::waitUntil([&] {
            return container().read(sync_controller::syncControllerProvider).estado == SyncEstado::sincronizado;
        }));
    }
    // A cash sale made while the service did not answer, waiting in the queue.
    void ventaEncolada() {
        // Written straight into the queue, so the sale stays there until a test calls
        // sincronizar(). The local id equals the payload's id and the one the service answers
        // with.
        auto db = container().read(sync_providers::appDatabaseProvider);
        test::runSync(offline_queue::encolarOperacion(
            *db, {.entidadLocalId = QStringLiteral("v-offline"),
                  .ocurridaEn = QDateTime(QDate(2026, 3, 7), QTime(10, 30), Qt::UTC),
                  .payload = OJson{{"id", "v-offline"}, {"tipo_comprobante", "X"}, {"forma_pago", "efectivo"},
                                   {"device_id", "dev-1"}, {"items", {{{"articulo_id", "a1"}, {"cantidad", 1}}}}},
                  .tipoOperacion = QStringLiteral("crear_venta")}));
    }
};

TEST_F(CajaTrasSincronizarTest, AReplayedSaleShowsOnTheRegisterPageAndTheHomeCardWithoutARefresh) {
    nav->resize(1280, 800);
    pages()->replaceAll(new HomeScreen);
    pages()->window()->show();
    EstadoCaja *tarjeta = top<HomeScreen>()->resumen()->caja();
    ASSERT_TRUE(test::waitUntil([&] { return tarjeta->bloque()->linea() == "En efectivo: $ 9.700"; }))
        << tarjeta->bloque()->linea().toStdString();
    primeraCorrida();

    QTest::mouseClick(tarjeta, Qt::LeftButton);
    ASSERT_TRUE(waitForTop<CajaScreen>());
    ASSERT_TRUE(test::waitUntil([&] { return resumen().contains("Ventas $12500.00"); })) << resumen().join(" | ").toStdString();

    ventaEncolada();
    // Counted before the run, so that the page's first reads are not taken for the one the replay
    // causes.
    const size_t lecturas = service.requests("GET", "/caja/actual").size();
    test::runSync(container().read(sync_controller::syncControllerProvider.notifier())->sincronizar());
    ASSERT_EQ(service.requests("POST", "/ventas").size(), 1u);
    EXPECT_TRUE(test::waitUntil([&] {
        return resumen().contains("Ventas $20277.00") && resumen().contains("Total efectivo $17477.00");
    })) << resumen().join(" | ").toStdString();
    EXPECT_GT(service.requests("GET", "/caja/actual").size(), lecturas);
    test::grabToPng(pages()->window(), QStringLiteral("caja_tras_sincronizar"));

    pages()->pop();
    ASSERT_TRUE(waitForTop<HomeScreen>());
    // The card is looked up again from the page now on top. Its text is compared at once, with no
    // wait, so the new figure must already be there on return.
    tarjeta = top<HomeScreen>()->resumen()->caja();
    EXPECT_EQ(tarjeta->bloque()->linea(), "En efectivo: $ 17.477");
    test::grabToPng(pages()->window(), QStringLiteral("inicio_caja_tras_sincronizar"));
}

// What the replay sent and the service refused changed nothing there, and a run that sends
// nothing changed nothing: the register is not read again for either.
TEST_F(CajaTrasSincronizarTest, ARefusedReplayAndARunWithNothingQueuedLeaveTheRegisterAsRead) {
    // Takes the place of the accepting handler from SetUp, so the flag stays false and the
    // register's totals never move.
    service.on("POST", "/ventas", Answer::json(422, {{"message", "El artículo no existe."}}));
    nav->resize(1280, 800);
    pages()->replaceAll(new CajaScreen);
    pages()->window()->show();
    ASSERT_TRUE(test::waitUntil([&] { return resumen().contains("Ventas $12500.00"); }));
    primeraCorrida();
    auto sync = container().read(sync_controller::syncControllerProvider.notifier());
    // The refused sale goes first: the second pass then also shows that it is not sent again.
    for (const bool conVenta : {true, false}) {
        SCOPED_TRACE(conVenta ? "a refused sale" : "nothing queued");
        if (conVenta) ventaEncolada();
        // Lets reads already under way finish, so they fall into the count below and not into the
        // run's.
        test::processEvents();
        const size_t lecturas = service.requests("GET", "/caja/actual").size();
        const size_t pulls = service.requests("GET", "/sync/pull").size();
        test::runSync(sync->sincronizar());
        // Proves the run did take place; otherwise an unchanged register count would mean nothing.
        EXPECT_EQ(service.requests("GET", "/sync/pull").size(), pulls + 1);
        test::processEvents();
        EXPECT_EQ(service.requests("GET", "/caja/actual").size(), lecturas);
    }
    // One request over both passes.
    EXPECT_EQ(service.requests("POST", "/ventas").size(), 1u);
}

} // namespace caja_tras_sincronizar_test
