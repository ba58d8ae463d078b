// End to end: the application's own pages, a real local database file and the real stand-in
// service over HTTP. Sign in, open the register and record cash movements online, through an
// outage and through an answer that comes after the receive time-out; the synchronisation then
// leaves each movement on the service exactly once, and replaying the same operations again
// adds nothing.
#include "app_en_standin.h"

#include "app/screens/caja/caja_pages_fixture.h"

#include "core/offline/offline_queue.h"
#include "providers/sync_providers.h"
#include "core/widgets/pagina_con_estados.h"
#include "screens/caja/abrir_caja_dialog.h"
#include "screens/caja/caja_historial_screen.h"
#include "screens/caja/caja_screen.h"
#include "core/network/resultado_incierto.h"
#include "screens/caja/movimiento_dialog.h"
#include "screens/empleados/empleados_list_screen.h"
#include "screens/home/sync_status_indicator.h"
#include "screens/reportes/reportes_screen.h"
#include "controllers/auth_controller.h"
#include "controllers/venta_controller.h"
#include "screens/ventas/efectivo_pago_dialog.h"
#include "screens/ventas/pos_screen.h"
#include "screens/ventas/venta_resultado_dialog.h"

#include <QLabel>
#include <QLineEdit>

using namespace std::chrono_literals;

namespace e2e {

class CajaEndToEnd : public AppEnStandin<test::CajaPagesFixture> {
protected:
    void registrarMovimiento(const QString &monto, const QString &motivo) {
        click(QStringLiteral("registrarMovimiento"));
        ASSERT_TRUE(waitDialog<MovimientoDialog>());
        type(QStringLiteral("monto"), monto);
        type(QStringLiteral("motivo"), motivo);
        click(QStringLiteral("confirmar"));
        // Online, offline or after the receive time-out: the dialog closes once it is recorded.
        ASSERT_TRUE(test::waitUntil([&] { return dialog() == nullptr; }, kEspera + 10s));
    }
    QString indicador() {
        auto *i = pages()->top() ? pages()->top()->findChild<SyncStatusIndicator *>() : nullptr;
        return i ? i->toolTip() : QString();
    }
    bool esperarIndicador(const QString &texto) {
        return test::waitUntil([&] { return indicador().contains(texto); }, 15s);
    }
    // The connection comes back: a synchronisation run starts; waits until no operation is
    // pending and the run is over.
    void sincronizar() {
        fakes.connectivity->setOnline(true);
        ASSERT_TRUE(test::waitUntil(
            [&] {
                const QString t = indicador();
                return !t.isEmpty() && !t.contains("sin sincronizar") && !t.startsWith("Sincronizando");
            },
            30s))
            << indicador().toStdString();
    }
    void abrirLaCaja() {
        abrirSeccion(QStringLiteral("Caja"));
        ASSERT_TRUE(waitForTop<CajaScreen>());
        ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("sinCaja")) != nullptr; }, 15s));
        click(QStringLiteral("abrirCaja"));
        ASSERT_TRUE(waitDialog<AbrirCajaDialog>());
        type(QStringLiteral("montoInicial"), QStringLiteral("5000"));
        click(QStringLiteral("abrir"));
        ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("resumenCard")) != nullptr; }, 15s));
    }
    void volverAEncolar(const std::vector<OperacionesPendiente> &operaciones) {
        auto db = container().read(sync_providers::appDatabaseProvider);
        for (const auto &op : operaciones)
            test::runSync(offline_queue::encolarOperacion(*db, {.entidadLocalId = op.entidadLocalId,
                                                                .ocurridaEn = op.ocurridaEn,
                                                                .payload = OrderedJson::parse(op.payload.toStdString()),
                                                                .tipoOperacion = op.tipoOperacion}));
    }

    // This device's open register on the service, with its movements.
    nlohmann::json cajaEnElServicio() { return standin.get("/caja/actual?device_id=dev-1"); }
    std::map<std::string, int> movimientosPorNota() {
        const nlohmann::json caja = cajaEnElServicio();
        std::map<std::string, int> cuenta;
        for (const auto &m : caja.at("movimientos")) ++cuenta[m.at("nota").get<std::string>()];
        return cuenta;
    }
    std::vector<OperacionesPendiente> colaLocal() {
        auto db = container().read(sync_providers::appDatabaseProvider);
        return test::runSync(db->select(db->operacionesPendientes).get());
    }
    // The program ends and starts again with what it stored, without the service; answers the
    // service's port to start it again.
    int reiniciarSinServicio() {
        const int puerto = standin.port();
        standin.stop();
        app.reset();
        this->resetContainer();
        app = std::make_unique<MainApp>();
        app->resize(1280, 800);
        app->show();
        return puerto;
    }
};

// The demo business in the pages built so far: every answer of the stand-in reads.
TEST_F(CajaEndToEnd, TheDemoBusinessShowsInTheRegisterHistoryEmployeesAndReports) {
    iniciarSesion();
    abrirSeccion(QStringLiteral("Caja"));
    ASSERT_TRUE(waitForTop<CajaScreen>());
    click(QStringLiteral("historial"));
    ASSERT_TRUE(waitForTop<CajaHistorialScreen>());
    EXPECT_TRUE(test::waitUntil(
        [&] { return pages()->top()->findChild<PaginaConEstados *>()->lista()->cantidad() >= 20; }, 15s));
    test::grabToPng(app.get(), "e2e_caja_historial");
    click(QStringLiteral("volver"));
    ASSERT_TRUE(waitForTop<CajaScreen>());

    abrirSeccion(QStringLiteral("Empleados"));
    ASSERT_TRUE(waitForTop<EmpleadosListScreen>());
    EXPECT_TRUE(test::waitUntil([&] { return top<EmpleadosListScreen>() && top<EmpleadosListScreen>()->lista()->filas().size() == 3; }, 15s))
        << top<EmpleadosListScreen>()->lista()->mensaje().toStdString();
    test::grabToPng(app.get(), "e2e_empleados");

    abrirSeccion(QStringLiteral("Reportes"));
    ASSERT_TRUE(waitForTop<ReportesScreen>());
    EXPECT_TRUE(test::waitUntil([&] { return top<ReportesScreen>() && !top<ReportesScreen>()->lista()->filas().empty(); }, 15s))
        << top<ReportesScreen>()->lista()->mensaje().toStdString();
    test::grabToPng(app.get(), "e2e_reportes");
}

TEST_F(CajaEndToEnd, MovementsMadeWithoutTheServiceReachItOnceAndARepeatedReplayAddsNothing) {
    iniciarSesion();
    test::grabToPng(app.get(), "e2e_inicio");
    abrirLaCaja();
    registrarMovimiento(QStringLiteral("1000"), QStringLiteral("Cambio del día"));
    EXPECT_TRUE(test::waitUntil([&] { return resumen().contains("Ingresos $1000.00"); })) << resumen().join(", ").toStdString();
    EXPECT_EQ(movimientosPorNota(), (std::map<std::string, int>{{"Cambio del día", 1}}));
    test::grabToPng(app.get(), "e2e_caja_abierta");

    // The service goes away: the movement is kept here and waits.
    const int puerto = standin.port();
    standin.stop();
    registrarMovimiento(QStringLiteral("250"), QStringLiteral("Sin conexión"));
    ASSERT_TRUE(esperarIndicador(QStringLiteral("1 operación sin sincronizar"))) << indicador().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("registrarMovimiento")) != nullptr; }))
        << "the register stays open without the service";
    test::grabToPng(app.get(), "e2e_caja_sin_conexion");
    const auto encolada = colaLocal();
    ASSERT_EQ(encolada.size(), 1u);

    // It comes back; the connection's return starts the synchronisation.
    standin.start(puerto);
    sincronizar();
    const std::map<std::string, int> unaVezCada{{"Cambio del día", 1}, {"Sin conexión", 1}};
    EXPECT_EQ(movimientosPorNota(), unaVezCada);
    EXPECT_EQ(cajaEnElServicio().at("resumen").at("ingresos"), 125000);
    pressRefresh();
    EXPECT_TRUE(test::waitUntil([&] { return resumen().contains("Ingresos $1250.00"); }, 15s)) << resumen().join(", ").toStdString();
    test::grabToPng(app.get(), "e2e_caja_sincronizada");

    // The same operation sent again (an accepted replay whose answer was lost) adds nothing.
    volverAEncolar(encolada);
    ASSERT_TRUE(esperarIndicador(QStringLiteral("1 operación sin sincronizar")));
    sincronizar();
    EXPECT_EQ(movimientosPorNota(), unaVezCada);
    EXPECT_TRUE(colaLocal().empty()) << "the service refused the replayed operation";
}

// The service recorded the movement but the client stopped waiting: the replay carries the id
// the first attempt sent, so the service keeps one.
TEST_F(CajaEndToEnd, AMovementAnsweredAfterTheReceiveTimeOutIsRecordedOnce) {
    iniciarSesion();
    abrirLaCaja();
    standin.answerLate("POST", "/caja/movimiento", kEspera + 2s);
    registrarMovimiento(QStringLiteral("300"), QStringLiteral("Respuesta tardía"));
    ASSERT_TRUE(esperarIndicador(QStringLiteral("1 operación sin sincronizar"))) << indicador().toStdString();
    EXPECT_EQ(movimientosPorNota(), (std::map<std::string, int>{{"Respuesta tardía", 1}})) << "the service took it";

    sincronizar();
    EXPECT_EQ(movimientosPorNota(), (std::map<std::string, int>{{"Respuesta tardía", 1}}));
    EXPECT_EQ(cajaEnElServicio().at("resumen").at("ingresos"), 30000);
    EXPECT_TRUE(colaLocal().empty());
}

// A withdrawal the service carried out but answered 502 is kept with its register; that register
// is closed and the next one opened: the next "Registrar movimiento" names the closed register
// and only discards, and the service never gets the withdrawal into the new register.
TEST_F(CajaEndToEnd, AKeptWithdrawalOfAClosedRegisterIsNotSentIntoTheNextOne) {
    iniciarSesion();
    abrirLaCaja();
    const std::string primera = cajaEnElServicio().at("id");
    standin.answerAs("POST", "/caja/movimiento", 502);
    ASSERT_NO_FATAL_FAILURE(moverEnDialogo(QStringLiteral("retiro"), QStringLiteral("800"), QStringLiteral("Depósito")));
    ASSERT_TRUE(waitForMessage(resultado_incierto::mensaje())) << messages().join(" | ").toStdString();
    EXPECT_EQ(movimientosPorNota(), (std::map<std::string, int>{{"Depósito", 1}})) << "the service took it";

    ASSERT_NO_FATAL_FAILURE(cerrarEnDialogo(QStringLiteral("4200")));
    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(waitDialog<AbrirCajaDialog>());
    type(QStringLiteral("montoInicial"), QStringLiteral("1000"));
    click(QStringLiteral("abrir"));
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("resumenCard")) != nullptr; }, 15s));
    ASSERT_NE(cajaEnElServicio().at("id"), primera);

    click(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(test::waitUntil([&] {
        return dialog() && dialog()->objectName() == QLatin1String("movimientoDeOtraCajaDialog");
    }, 15s));
    const QString texto = shown<QLabel>(QStringLiteral("pregunta"))->text();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Retiro de caja: Depósito por "))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Se hizo en la caja abierta el "))) << texto.toStdString();
    EXPECT_EQ(shown(QStringLiteral("reenviar")), nullptr);
    test::grabToPng(dialog(), "e2e_caja_movimiento_de_otra_caja");
    clickShown(QStringLiteral("descartar"));
    clickShown(QStringLiteral("confirmarDescarte"));
    ASSERT_TRUE(waitDialog<MovimientoDialog>());
    clickShown(QStringLiteral("cancelar"));
    ASSERT_TRUE(waitNoDialog());
    EXPECT_TRUE(movimientosPorNota().empty()) << "nothing went into the second register";
    EXPECT_EQ(cajaEnElServicio().at("resumen").at("retiros"), 0);
}

// A cash sale at the point of sale, online and then without the service: each reaches the
// service exactly once.
class VentaEndToEnd : public CajaEndToEnd {
protected:
    // Adds the article by its description and Enter, charges it in cash and answers the
    // recorded sale's id and the result dialog's title.
    std::pair<std::string, QString> venderEnEfectivo(const QString &descripcion) {
        auto *campo = shown<AppTextField>(QStringLiteral("buscarArticulo"));
        EXPECT_NE(campo, nullptr);
        if (!campo) return {};
        campo->lineEdit()->setText(descripcion);
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(test::waitUntil([&] { return shown<QAbstractButton>(QStringLiteral("cobrar")) &&
                                                 shown<QAbstractButton>(QStringLiteral("cobrar"))->isEnabled(); },
                                    kEspera + 10s));
        click(QStringLiteral("cobrar"));
        EXPECT_TRUE(waitDialog<EfectivoPagoDialog>());
        type(QStringLiteral("monto"), QStringLiteral("9999999"));
        click(QStringLiteral("confirmar"));
        EXPECT_TRUE(test::waitUntil([&] { return dialog<VentaResultadoDialog>() != nullptr; }, kEspera + 10s));
        const auto venta = container().read(venta_controller::ventaControllerProvider);
        std::string id = venta.hasValue() && *venta.valueOrNull() ? (*venta.valueOrNull())->id.toStdString() : "";
        const QString titulo = textOf(QStringLiteral("tituloDialogo"));
        click(QStringLiteral("nuevaVenta"));
        EXPECT_TRUE(waitNoDialog());
        return {id, titulo};
    }
    bool existe(const std::string &id) { return standin.call("GET", "/ventas/" + id).status == 200; }
    // What this device's open register counts of its sales.
    qint64 ventasDeLaCaja() { return cajaEnElServicio().at("resumen").at("ventas").get<qint64>(); }
};

TEST_F(VentaEndToEnd, ACashSaleOnlineAndOneWithoutTheServiceReachItOnceEach) {
    iniciarSesion();
    abrirLaCaja();
    const nlohmann::json articulo = standin.get("/articulos").at("data").at(0);
    const std::string descripcion = articulo.at("descripcion").get<std::string>();
    const qint64 precio = articulo.at("precio_vigente").get<qint64>();
    abrirSeccion(QStringLiteral("Nueva Venta"));
    ASSERT_TRUE(waitForTop<PosScreen>());
    const auto [enLinea, tituloEnLinea] = venderEnEfectivo(QString::fromStdString(descripcion));
    EXPECT_EQ(tituloEnLinea, "¡Venta registrada!");
    ASSERT_FALSE(enLinea.empty());
    EXPECT_TRUE(existe(enLinea));
    EXPECT_EQ(ventasDeLaCaja(), precio);

    const int puerto = standin.port();
    standin.stop();
    const auto [sinServicio, tituloSinServicio] = venderEnEfectivo(QString::fromStdString(descripcion));
    EXPECT_EQ(tituloSinServicio, "Venta guardada sin conexión");
    ASSERT_TRUE(esperarIndicador(QStringLiteral("1 operación sin sincronizar"))) << indicador().toStdString();
    test::grabToPng(app.get(), "e2e_venta_sin_conexion");

    standin.start(puerto);
    sincronizar();
    EXPECT_TRUE(existe(sinServicio));
    EXPECT_NE(sinServicio, enLinea);
    EXPECT_EQ(ventasDeLaCaja(), 2 * precio) << "each sale counted once";
    EXPECT_TRUE(colaLocal().empty());
}

// Signed in, the service gone, the program started again: the desk opens as the same user and
// keeps selling and moving cash; both reach the service once it is back.
TEST_F(VentaEndToEnd, AfterARestartWithoutTheServiceTheDeskKeepsWorkingAndItsWorkArrivesOnce) {
    iniciarSesion();
    abrirLaCaja();
    const nlohmann::json articulo = standin.get("/articulos").at("data").at(0);
    const std::string descripcion = articulo.at("descripcion").get<std::string>();
    const qint64 precio = articulo.at("precio_vigente").get<qint64>();
    abrirSeccion(QStringLiteral("Nueva Venta"));
    ASSERT_TRUE(waitForTop<PosScreen>());
    const auto [enLinea, tituloEnLinea] = venderEnEfectivo(QString::fromStdString(descripcion));
    ASSERT_EQ(tituloEnLinea, "¡Venta registrada!");
    const int puerto = reiniciarSinServicio();
    ASSERT_TRUE(test::waitUntil([&] { return top<HomeScreen>() != nullptr; }, 20s));
    timers.advance(std::chrono::milliseconds(0)); // the first synchronisation attempt
    ASSERT_TRUE(esperarIndicador(QStringLiteral("Sin conexión"))) << indicador().toStdString();
    test::grabToPng(app.get(), "e2e_inicio_sin_conexion");

    abrirSeccion(QStringLiteral("Caja"));
    ASSERT_TRUE(waitForTop<CajaScreen>());
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("registrarMovimiento")) != nullptr; }, 15s));
    registrarMovimiento(QStringLiteral("250"), QStringLiteral("Tras reiniciar"));
    abrirSeccion(QStringLiteral("Nueva Venta"));
    ASSERT_TRUE(waitForTop<PosScreen>());
    const auto [venta, titulo] = venderEnEfectivo(QString::fromStdString(descripcion));
    EXPECT_EQ(titulo, "Venta guardada sin conexión");
    ASSERT_TRUE(esperarIndicador(QStringLiteral("2 operaciones sin sincronizar"))) << indicador().toStdString();

    // Back: the session is confirmed at the next check, then the queue goes out once.
    standin.start(puerto);
    timers.advance(AuthController::kVerificacion);
    ASSERT_TRUE(test::waitUntil([&] { return colaLocal().empty(); }, 60s)) << indicador().toStdString();
    EXPECT_EQ(movimientosPorNota(), (std::map<std::string, int>{{"Tras reiniciar", 1}}));
    EXPECT_TRUE(existe(venta));
    EXPECT_EQ(ventasDeLaCaja(), 2 * precio) << "each sale counted once";
}

// The same, but the service no longer accepts the token: signed out, and the work waits for the
// next sign-in to this business, which sends it at once.
TEST_F(CajaEndToEnd, ARestartWithoutTheServiceWhoseTokenIsThenRefusedSignsOutAndKeepsTheWork) {
    iniciarSesion();
    abrirLaCaja();
    const std::string token = fakes.secureStore->values.value(QStringLiteral("auth_token")).toStdString();
    const int puerto = reiniciarSinServicio();
    ASSERT_TRUE(test::waitUntil([&] { return top<HomeScreen>() != nullptr; }, 20s));
    abrirSeccion(QStringLiteral("Caja"));
    ASSERT_TRUE(waitForTop<CajaScreen>());
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("registrarMovimiento")) != nullptr; }, 15s));
    registrarMovimiento(QStringLiteral("75"), QStringLiteral("Antes del rechazo"));
    ASSERT_TRUE(test::waitUntil([&] { return colaLocal().size() == 1; }));

    standin.start(puerto);
    ASSERT_EQ(standin.call("POST", "/logout", nullptr, token).status, 204);
    timers.advance(AuthController::kVerificacion);
    ASSERT_TRUE(test::waitUntil([&] { return top<LoginScreen>() != nullptr; }, 40s));
    EXPECT_FALSE(fakes.secureStore->values.contains(QStringLiteral("auth_token")));
    EXPECT_TRUE(movimientosPorNota().empty());

    typeShown(QStringLiteral("email"), standin.adminEmail());
    typeShown(QStringLiteral("password"), standin.adminPassword());
    clickShown(QStringLiteral("ingresar"));
    ASSERT_TRUE(test::waitUntil([&] { return top<HomeScreen>() != nullptr; }, 15s));
    // No connection report, no timer: the sign-in itself starts the replay.
    ASSERT_TRUE(test::waitUntil([&] { return colaLocal().empty(); }, 30s)) << indicador().toStdString();
    EXPECT_EQ(movimientosPorNota(), (std::map<std::string, int>{{"Antes del rechazo", 1}}));
}

} // namespace e2e
