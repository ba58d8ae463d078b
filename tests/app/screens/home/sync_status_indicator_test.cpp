// The synchronisation indicator of the top bar.
#include "app/core/offline/sync_fixture.h"
#include "fake_timers.h"

#include "controllers/auth_controller.h"
#include "controllers/sync_controller.h"
#include "screens/home/home_top_bar.h"
#include "screens/home/sync_status_indicator.h"
#include "screens/home/top_bar_layouts.h"

#include <QApplication>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test::Answer;

namespace {

using E = SyncEstado;

TEST(SyncStatusIndicatorText, TooltipOfEachStateAndCount) {
    const struct {
        SyncState state;
        qint64 n;
        const char *texto;
    } casos[] = {
        {{E::desconocido, {}}, 0, "Iniciando..."},
        {{E::sincronizando, {}}, 1, "Sincronizando...\n1 operación sin sincronizar"},
        {{E::sincronizado, {}}, 2, "Sincronizado\n2 operaciones sin sincronizar"},
        {{E::sinConexion, {}}, 0, "Sin conexión"},
        {{E::sinConexion, {}}, 1, "Sin conexión\n1 operación sin sincronizar"},
        {{E::error, "Error del servidor (500)"}, 0, "Error al sincronizar: Error del servidor (500)"},
        {{E::error, "No se pudo conectar con el servidor"}, 2,
         "Error al sincronizar: No se pudo conectar con el servidor\n2 operaciones sin sincronizar"},
        {{E::sincronizado, {}}, 12, "Sincronizado\n12 operaciones sin sincronizar"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(SyncStatusIndicator::tooltipDe(c.state, c.n), QString::fromUtf8(c.texto)) << c.texto;

    EXPECT_EQ(SyncStatusIndicator::colorDe(E::desconocido), QColor("#C9CFEE"));
    EXPECT_EQ(SyncStatusIndicator::colorDe(E::sincronizando), QColor("#E8A23C"));
    EXPECT_EQ(SyncStatusIndicator::colorDe(E::sincronizado), QColor("#1E9E6F"));
    EXPECT_EQ(SyncStatusIndicator::colorDe(E::sinConexion), QColor("#E0505F"));
    EXPECT_EQ(SyncStatusIndicator::colorDe(E::error), QColor("#E0505F"));
}

class SyncIndicator : public test::SyncFixture {
protected:
    test::FakeTimers timers;
    test::FakeTimersScope timersScope{timers};

    std::vector<state::Override> overrides() override {
        auto o = SyncFixture::overrides();
        UserModel u = test::user("Ana María Gómez", {"admin_comercio"}, {"Administrador"});
        u.nombreComercio = QStringLiteral("Gimnasio Central");
        o.push_back(test::signedInAs(u));
        return o;
    }
    void preparar() override {
        SyncFixture::preparar();
        pullAnswers("T1");
        test::runSync(container().read(auth_controller::authControllerProvider.future()));
    }

    static SyncStatusIndicator *indicator(QWidget &bar) {
        auto all = bar.findChildren<SyncStatusIndicator *>();
        return all.size() == 1 ? all[0] : nullptr;
    }
    E estado() { return container().read(sync_controller::syncControllerProvider).estado; }
    // A run now: the monitor reports a connection (the clock's timers make 120 s slow to pass).
    void disparar() { fakes.connectivity->controller.add({platform::ConnectionType::wifi}); }
    bool esperar(E e) { return test::waitUntil([&] { return estado() == e; }); }

    // Hovers the indicator and grabs the tooltip that shows.
    static void grabTooltip(SyncStatusIndicator *ind, const QString &name) {
        QToolTip::showText(ind->mapToGlobal(ind->rect().center()), ind->toolTip(), ind);
        QWidget *tip = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
            return tip != nullptr;
        }));
        test::grabToPng(tip, name);
        QToolTip::hideText();
    }
};

TEST_F(SyncIndicator, ShowsEachStateInTheTopBar) {
    HomeTopBar bar(container().read(auth_controller::authControllerProvider).value(), [] {});
    bar.resize(1280, 72);
    EXPECT_FALSE(container().exists(sync_controller::syncControllerProvider)) << "made, not shown: no controller";
    bar.show();
    test::processEvents();
    ASSERT_TRUE(container().exists(sync_controller::syncControllerProvider));
    auto *ind = indicator(bar);
    ASSERT_NE(ind, nullptr);
    EXPECT_EQ(ind->dotColor(), QColor("#C9CFEE"));
    EXPECT_EQ(ind->toolTip(), "Iniciando...");
    EXPECT_EQ(ind->countText(), "");
    test::grabToPng(&bar, "sync_indicator_desconocido");

    // Two operations queued without a connection; the service takes neither this time.
    encolar("crear_cliente", "c1", {{"id", "c1"}});
    encolar("crear_venta", "v1", {{"id", "v1"}});
    service.on("POST", "/clientes", Answer::dropped().after(400ms));
    ASSERT_TRUE(test::waitUntil([&] { return ind->countText() == "2"; }));
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::sincronizando));
    ASSERT_TRUE(test::waitUntil([&] { return ind->dotColor() == QColor("#E8A23C"); }));
    EXPECT_EQ(ind->toolTip(), "Sincronizando...\n2 operaciones sin sincronizar");
    test::grabToPng(&bar, "sync_indicator_sincronizando_2");

    ASSERT_TRUE(esperar(E::sincronizado));
    ASSERT_TRUE(test::waitUntil([&] { return ind->dotColor() == QColor("#1E9E6F"); }));
    EXPECT_EQ(ind->toolTip(), "Sincronizado\n2 operaciones sin sincronizar");
    test::grabToPng(&bar, "sync_indicator_sincronizado_2");
    grabTooltip(ind, "sync_indicator_tooltip_sincronizado_2");

    // One accepted: the number follows at once.
    service.on("POST", "/clientes", Answer::json(201, OJson::object()));
    service.on("POST", "/ventas", Answer::json(422, OJson{{"message", "no"}}));
    service.on("GET", "/sync/pull", Answer::json(500, OJson::object()));
    disparar();
    ASSERT_TRUE(esperar(E::error));
    ASSERT_TRUE(test::waitUntil([&] { return ind->countText().isEmpty() && ind->dotColor() == QColor("#E0505F"); }));
    EXPECT_EQ(ind->toolTip(), "Error al sincronizar: Error del servidor (500)");
    test::grabToPng(&bar, "sync_indicator_error_0");
    grabTooltip(ind, "sync_indicator_tooltip_error_0");

    encolar("crear_cliente", "c2", {{"id", "c2"}});
    fakes.connectivity->current = {platform::ConnectionType::none};
    disparar();
    ASSERT_TRUE(esperar(E::sinConexion));
    ASSERT_TRUE(test::waitUntil([&] { return ind->countText() == "1"; }));
    EXPECT_EQ(ind->toolTip(), "Sin conexión\n1 operación sin sincronizar");
    EXPECT_EQ(ind->dotColor(), QColor("#E0505F"));
    test::grabToPng(&bar, "sync_indicator_sin_conexion_1");
    grabTooltip(ind, "sync_indicator_tooltip_sin_conexion_1");

    // The narrow layout makes a new indicator: same controller, same state, no new run.
    const auto pulls = service.requests("GET", "/sync/pull").size();
    bar.resize(800, 140);
    test::processEvents();
    auto *narrow = indicator(bar);
    ASSERT_NE(narrow, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return narrow->countText() == "1"; }));
    EXPECT_EQ(narrow->toolTip(), "Sin conexión\n1 operación sin sincronizar");
    EXPECT_EQ(service.requests("GET", "/sync/pull").size(), pulls);
    const auto pending = timers.pending();
    EXPECT_EQ(std::count(pending.begin(), pending.end(), 120000ms), 1) << "one periodic timer";
    test::grabToPng(&bar, "sync_indicator_narrow");
}

} // namespace
