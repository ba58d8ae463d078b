// The synchronisation indicator of the top bar.
#include "app/core/offline/sync_fixture.h"
#include "compuerta_por_turnos.h"
#include "fake_timers.h"

#include "controllers/auth_controller.h"
#include "controllers/sync_controller.h"
#include "screens/home/home_top_bar.h"
#include "screens/home/sync_status_indicator.h"
#include "screens/home/top_bar_layouts.h"

#include <QApplication>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test::Answer;

namespace sync_status_indicator_test {

using E = SyncEstado;

// The local time of the fixture's queued operations, as the tooltip writes it.
QString horaDeEncolado() {
    // The instant is fixed in UTC and converted only here, so the expected text follows the zone
    // of the machine: 09:05 UTC reads "07/03/2026 06:05" at UTC-3. A literal hour would hold in
    // one zone only.
    return QDateTime(QDate(2026, 3, 7), QTime(9, 5), Qt::UTC).toLocalTime().toString("dd/MM/yyyy HH:mm");
}

// Calls the static tooltipDe() and colorDe() directly, so texts and colours are checked without a
// widget, a controller or a service.
TEST(SyncStatusIndicatorText, TooltipOfEachStateAndCount) {
    const struct {
        SyncState state;
        // Operations still queued. 0 leaves the second line out, 1 takes the singular "1
        // operación", and 2 or 12 take the plural.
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

    // Refused operations: how many, then each one's kind, local time and the service's reason.
    const QDateTime t(QDate(2026, 3, 7), QTime(12, 30), Qt::UTC);
    const QString hora = t.toLocalTime().toString("dd/MM/yyyy HH:mm");
    // The reason is the raw body of the answer. The tooltip takes its "message" field, here "Sin
    // stock", and ignores "errors".
    const std::vector<OperacionRechazada> una = {{"crear_venta", t, R"({"errors":{},"message":"Sin stock"})"}};
    EXPECT_EQ(SyncStatusIndicator::tooltipDe({E::sincronizado, {}}, 0, una),
              "Sincronizado\n1 operación rechazada por el servicio:\n• Venta, " + hora + ": Sin stock");
    // One row for each way of reading a reason: a JSON message; plain text, whose line break
    // becomes a space so that it keeps to one line; an empty body, which gives "Error
    // desconocido"; a JSON body with an empty message, shown whole; and a long text, cut. The kind
    // "otra_cosa" has no label and appears as it is.
    const std::vector<OperacionRechazada> varias = {
        {"abrir_caja", t, R"({"message":"Ya hay una caja abierta"})"},
        {"registrar_movimiento", t, "texto plano\ncon salto"},
        {"cerrar_caja", t, ""},
        {"crear_cliente", t, R"({"message":""})"},
        {"otra_cosa", t, QString(200, 'x')},
    };
    // The queued count comes before the refused ones. The 200 characters of the last row end as
    // 159 plus an ellipsis, 160 in all.
    EXPECT_EQ(SyncStatusIndicator::tooltipDe({E::sinConexion, {}}, 2, varias),
              "Sin conexión\n2 operaciones sin sincronizar\n5 operaciones rechazadas por el servicio:"
              "\n• Apertura de caja, " + hora + ": Ya hay una caja abierta"
              "\n• Movimiento de caja, " + hora + ": texto plano con salto"
              "\n• Cierre de caja, " + hora + ": Error desconocido"
              "\n• Alta de cliente, " + hora + R"(: {"message":""})"
              "\n• otra_cosa, " + hora + ": " + QString(159, 'x') + QChar(0x2026));
    // Twelve refusals make 13 lines: the state, the heading, ten bullets and "y 2 más". The
    // heading still counts all twelve.
    std::vector<OperacionRechazada> muchas(12, una[0]);
    const QStringList lineas = SyncStatusIndicator::tooltipDe({E::sincronizado, {}}, 0, muchas).split('\n');
    // Stops here on a wrong size, since the next check indexes the list.
    ASSERT_EQ(lineas.size(), 13);
    EXPECT_EQ(lineas[1], "12 operaciones rechazadas por el servicio:");
    EXPECT_EQ(lineas.last(), "y 2 más");

    // A stuck operation: after the count, with its reason and how many times it was tried.
    OperacionRechazada trabada{"crear_venta", t, R"({"message":"Mantenimiento"})", 4};
    // Stuck operations are the fourth argument. The empty third one, the refused, adds no heading
    // of its own. The 4 given to `trabada` comes out as "(4 intentos)".
    EXPECT_EQ(SyncStatusIndicator::tooltipDe({E::error, "Error del servidor (503)"}, 2, {}, {trabada}),
              "Error al sincronizar: Error del servidor (503)\n2 operaciones sin sincronizar"
              "\n1 operación trabada (se reintenta sola; las siguientes esperan):"
              "\n• Venta, " + hora + ": Mantenimiento (4 intentos)");

    // No connection and error share one red, so only the tooltip tells those two apart.
    EXPECT_EQ(SyncStatusIndicator::colorDe(E::desconocido), QColor("#C9CFEE"));
    EXPECT_EQ(SyncStatusIndicator::colorDe(E::sincronizando), QColor("#E8A23C"));
    EXPECT_EQ(SyncStatusIndicator::colorDe(E::sincronizado), QColor("#1E9E6F"));
    EXPECT_EQ(SyncStatusIndicator::colorDe(E::sinConexion), QColor("#E0505F"));
    EXPECT_EQ(SyncStatusIndicator::colorDe(E::error), QColor("#E0505F"));
}

// Runs the indicator inside the real top bar with a signed-in user, a fake service and a fake
// clock. Controller state and widget are checked separately, because the widget may catch up a
// little after the controller.
class SyncIndicator : public test::SyncFixture {
protected:
    test::FakeTimers timers;
    // Declared after `timers`, which it refers to: members are built in this order and destroyed
    // in reverse, so the scope ends while the timers still exist.
    test::FakeTimersScope timersScope{timers};

    // Adds the signed-in user to the overrides of the base fixture instead of replacing them, so
    // the fakes set up there stay in force.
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
        // Carries the session through to its result before the test body, because the tests take
        // value() of the same provider to build the bar.
        test::runSync(container().read(auth_controller::authControllerProvider.future()));
    }

    // Gives null unless the bar holds exactly one indicator, so the null checks of the callers
    // also catch a second one left by a change of layout.
    static SyncStatusIndicator *indicator(QWidget &bar) {
        auto all = bar.findChildren<SyncStatusIndicator *>();
        return all.size() == 1 ? all[0] : nullptr;
    }
    E estado() { return container().read(sync_controller::syncControllerProvider).estado; }
    // A run now: the monitor reports a connection (the clock's timers make 120 s slow to pass).
    void disparar() { fakes.connectivity->controller.add({platform::ConnectionType::wifi}); }
    // Polls the controller and gives false if the state is not reached in time. A passing state
    // such as sincronizando can be missed unless the test holds the service's answer.
    bool esperar(E e) { return test::waitUntil([&] { return estado() == e; }); }

    // Hovers the indicator and grabs the tooltip that shows.
    static void grabTooltip(SyncStatusIndicator *ind, const QString &name) {
        QToolTip::showText(ind->mapToGlobal(ind->rect().center()), ind->toolTip(), ind);
        QWidget *tip = nullptr;
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(test::waitUntil([&] {
            // Qt shows tooltips in a private top-level widget with no public accessor, so it is
            // looked up by its class name.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
            return tip != nullptr;
        }));
        test::grabToPng(tip, name);
        QToolTip::hideText();
    }
};

// One long walk through the states. Each step starts from the queue and the refusals left by the
// one before, so the steps can't be reordered.
TEST_F(SyncIndicator, ShowsEachStateInTheTopBar) {
    HomeTopBar bar(container().read(auth_controller::authControllerProvider).value(), [] {});
    bar.resize(1280, 72);
    // Has to come before the first call of estado(), which reads this same provider.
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
    test::CompuertaPorTurnos corte;
    // The gate keeps the first request unanswered, which holds the run in sincronizando for as
    // long as the checks need. Opening it then drops the connection, and both operations stay
    // queued.
    service.on("POST", "/clientes", corte.retener(Answer::dropped()));
    ASSERT_TRUE(test::waitUntil([&] { return ind->countText() == "2"; }));
    // Fires what is already due without moving the clock, which lets the first run start after
    // both operations are counted.
    timers.advance(0ms);
    ASSERT_TRUE(esperar(E::sincronizando));
    ASSERT_TRUE(test::waitUntil([&] { return ind->dotColor() == QColor("#E8A23C"); }));
    EXPECT_EQ(ind->toolTip(), "Sincronizando...\n2 operaciones sin sincronizar");
    test::grabToPng(&bar, "sync_indicator_sincronizando_2");
    corte.abrir();

    ASSERT_TRUE(esperar(E::sincronizado));
    ASSERT_TRUE(test::waitUntil([&] { return ind->dotColor() == QColor("#1E9E6F"); }));
    // The state speaks of the run, not of the queue: it ends as sincronizado with two operations
    // still waiting.
    EXPECT_EQ(ind->toolTip(), "Sincronizado\n2 operaciones sin sincronizar");
    test::grabToPng(&bar, "sync_indicator_sincronizado_2");
    grabTooltip(ind, "sync_indicator_tooltip_sincronizado_2");

    // One accepted: the number follows at once.
    service.on("POST", "/clientes", Answer::json(201, OJson::object()));
    // A 422 is a refusal, not a failure to retry: the sale leaves the queued count and joins the
    // refused ones.
    service.on("POST", "/ventas", Answer::json(422, OJson{{"message", "no"}}));
    // The failing pull turns the run into an error although nothing is left to send, which gives
    // the mix of error, no count and one refusal.
    service.on("GET", "/sync/pull", Answer::json(500, OJson::object()));
    disparar();
    ASSERT_TRUE(esperar(E::error));
    // With nothing queued the count is an empty text, not "0".
    ASSERT_TRUE(test::waitUntil([&] { return ind->countText().isEmpty() && ind->dotColor() == QColor("#E0505F"); }));
    // The refused sale stays visible: its number in red, its reason in the tooltip.
    const QString rechazada = "\n1 operación rechazada por el servicio:\n• Venta, " + horaDeEncolado() + ": no";
    ASSERT_TRUE(test::waitUntil([&] { return ind->rechazadasText() == "1"; }));
    EXPECT_EQ(ind->toolTip(), "Error al sincronizar: Error del servidor (500)" + rechazada);
    test::grabToPng(&bar, "sync_indicator_error_0_rechazada_1");
    grabTooltip(ind, "sync_indicator_tooltip_error_0_rechazada_1");

    encolar("crear_cliente", "c2", {{"id", "c2"}});
    // disparar() still announces wifi, but the current connection is none and the run ends as
    // sinConexion, with the new client waiting.
    fakes.connectivity->current = {platform::ConnectionType::none};
    disparar();
    ASSERT_TRUE(esperar(E::sinConexion));
    ASSERT_TRUE(test::waitUntil([&] { return ind->countText() == "1"; }));
    EXPECT_EQ(ind->toolTip(), "Sin conexión\n1 operación sin sincronizar" + rechazada);
    // The refusal outlives later runs, whatever state they end in.
    EXPECT_EQ(ind->rechazadasText(), "1");
    EXPECT_EQ(ind->dotColor(), QColor("#E0505F"));
    test::grabToPng(&bar, "sync_indicator_sin_conexion_1");
    grabTooltip(ind, "sync_indicator_tooltip_sin_conexion_1");

    // The narrow layout makes a new indicator: same controller, same state, no new run.
    const auto pulls = service.requests("GET", "/sync/pull").size();
    // Past this point `ind` is not used: the bar must hold one indicator only, and it is looked up
    // again.
    bar.resize(800, 140);
    test::processEvents();
    auto *narrow = indicator(bar);
    ASSERT_NE(narrow, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return narrow->countText() == "1" && narrow->rechazadasText() == "1"; }));
    EXPECT_EQ(narrow->toolTip(), "Sin conexión\n1 operación sin sincronizar" + rechazada);
    EXPECT_EQ(service.requests("GET", "/sync/pull").size(), pulls);
    // The 120 s timer belongs to the periodic run. A second one here would mean that the new
    // layout had started the synchronisation again.
    const auto pending = timers.pending();
    EXPECT_EQ(std::count(pending.begin(), pending.end(), 120000ms), 1) << "one periodic timer";
    test::grabToPng(&bar, "sync_indicator_narrow");
}

// A reason from the service is shown as it is written, never as markup.
TEST_F(SyncIndicator, RefusalReasonsShowAsPlainText) {
    encolar("crear_venta", "v1", {{"id", "v1"}});
    // The reason mixes tags with an entity, so both kinds of markup have to come through
    // untouched.
    service.on("POST", "/ventas", Answer::json(422, OJson{{"message", "<b>Sin</b> stock &amp; <img src=x>"}}));
    HomeTopBar bar(container().read(auth_controller::authControllerProvider).value(), [] {});
    bar.resize(1280, 72);
    bar.show();
    test::processEvents();
    timers.advance(0ms);
    auto *ind = indicator(bar);
    ASSERT_NE(ind, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return ind->rechazadasText() == "1" && estado() == E::sincronizado; }));
    ASSERT_TRUE(test::waitUntil([&] { return ind->dotColor() == QColor("#1E9E6F"); }));
    // Qt uses this same test to decide whether a tooltip is drawn as rich text, so false here
    // means the tags are shown as letters.
    EXPECT_FALSE(Qt::mightBeRichText(ind->toolTip()));
    EXPECT_TRUE(ind->toolTip().endsWith(": <b>Sin</b> stock &amp; <img src=x>"));
    grabTooltip(ind, "sync_indicator_tooltip_rechazo_con_marcas");
}

} // namespace sync_status_indicator_test
