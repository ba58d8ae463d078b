// End to end: an administrator turns this computer into the kiosk from "Ingresos y tablets";
// members check in with their DNI on the stand-in service, an administrator leaves the kiosk
// through its exit dialog, and back at the desk "Ingresos" shows the day's check-ins and lets
// the refused member through; "Vencimientos" lists the expiring members and the absentees.
#include "app_en_standin.h"

#include "app/screens/pages_fixture.h"

#include "core/widgets/pagina_con_estados.h"
#include "screens/ingresos/configuracion_ingreso_screen.h"
#include "screens/ingresos/ingresos_screen.h"
#include "screens/ingresos/modo_ingreso_screen.h"
#include "screens/vencimientos/vencimientos_screen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace std::chrono_literals;

namespace e2e {

class IngresosEndToEnd : public AppEnStandin<test::PagesFixture> {
protected:
    // Types `dni` on the kiosk's keyboard and checks it; answers the result's title.
    QString verificar(const std::string &dni) {
        auto *kiosco = top<ModoIngresoScreen>();
        if (!kiosco) return QStringLiteral("(sin kiosco)");
        for (const char d : dni) {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key(Qt::Key_0 + (d - '0')), Qt::NoModifier, QString(QChar(d)));
            QApplication::sendEvent(kiosco, &tecla);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(kiosco, &enter);
        if (!test::waitUntil([&] { return kiosco->resultadoVisible(); }, 10s)) return QStringLiteral("(sin resultado)");
        const QString titulo = child<QLabel>(QStringLiteral("tituloResultado"))->text();
        kiosco->volverAlTeclado();
        return titulo;
    }
};

TEST_F(IngresosEndToEnd, AKioskChecksMembersInAndTheDeskLetsARefusedOneThrough) {
    const nlohmann::json vigente = standin.get("/gimnasio/vencimientos?estado=por_vencer")["data"].at(0);
    const nlohmann::json vencido = standin.get("/gimnasio/vencimientos?estado=vencidos")["data"].at(0);

    iniciarSesion();
    abrirSeccion(QStringLiteral("Ingresos"));
    ASSERT_TRUE(waitForTop<IngresosScreen>());
    click(QStringLiteral("configurar"));
    ASSERT_TRUE(waitForTop<ConfiguracionIngresoScreen>());
    click(QStringLiteral("activar"));
    ASSERT_TRUE(waitShown(QStringLiteral("confirmarActivar")));
    clickShown(QStringLiteral("confirmarActivar"));
    ASSERT_TRUE(test::waitUntil([&] { return top<ModoIngresoScreen>() != nullptr; }, 10s));
    EXPECT_EQ(pages()->depth(), 1);
    EXPECT_TRUE(fakes.secureStore->values.contains(QStringLiteral("tablet_token")));
    EXPECT_FALSE(fakes.secureStore->values.contains(QStringLiteral("auth_token")));
    EXPECT_TRUE(test::waitUntil([&] {
        auto *nombre = pages()->top() ? pages()->top()->findChild<QLabel *>(QStringLiteral("nombreGimnasio")) : nullptr;
        return nombre && nombre->text() == "Gimnasio Aconcagua";
    }));

    EXPECT_EQ(verificar(vigente["dni"].get<std::string>()), "Ingreso aprobado");
    EXPECT_EQ(verificar(vencido["dni"].get<std::string>()), "Ingreso no aprobado");
    EXPECT_EQ(verificar("99999999"), "Ingreso no aprobado");
    // Answered after the client's time-out: asked again under the same id, the recorded result
    // shows and the check-in is recorded once.
    standin.answerLate("POST", "/gimnasio/tablet/verificar", kEspera + 1000ms);
    EXPECT_EQ(verificar(vigente["dni"].get<std::string>()), "Ingreso aprobado");

    clickShown(QStringLiteral("salir"));
    ASSERT_TRUE(waitShown(QStringLiteral("email")));
    typeShown(QStringLiteral("email"), standin.adminEmail());
    typeShown(QStringLiteral("password"), standin.adminPassword());
    clickShown(QStringLiteral("confirmarSalida"));
    ASSERT_TRUE(test::waitUntil([&] { return top<LoginScreen>() != nullptr; }, 10s)) << "back through the splash";
    EXPECT_FALSE(fakes.secureStore->values.contains(QStringLiteral("tablet_token")));

    // At the desk: the day's four check-ins, and the expired member let through by hand.
    typeShown(QStringLiteral("email"), standin.adminEmail());
    typeShown(QStringLiteral("password"), standin.adminPassword());
    clickShown(QStringLiteral("ingresar"));
    ASSERT_TRUE(test::waitUntil([&] { return top<HomeScreen>() != nullptr; }, 15s));
    abrirSeccion(QStringLiteral("Ingresos"));
    ASSERT_TRUE(waitForTop<IngresosScreen>());
    auto *page = top<IngresosScreen>();
    ASSERT_TRUE(test::waitUntil([&] { return page->lista()->filas().size() == 4; }, 10s));
    EXPECT_EQ(child<QLabel>(QStringLiteral("conteos"))->text(), "2 aprobados · 2 rechazados · 0 a mano");
    test::grabToPng(page, "ingresos_e2e");
    click(QStringLiteral("dejarPasar"));
    ASSERT_TRUE(waitShown(QStringLiteral("motivo")));
    typeShown(QStringLiteral("motivo"), QStringLiteral("Renueva mañana"));
    clickShown(QStringLiteral("confirmarDejarPasar"));
    EXPECT_TRUE(test::waitUntil([&] {
        auto *conteos = pages()->top() ? pages()->top()->findChild<QLabel *>(QStringLiteral("conteos")) : nullptr;
        return conteos && conteos->text() == "2 aprobados · 2 rechazados · 1 a mano";
    }, 10s));
    EXPECT_EQ(page->lista()->filas().size(), 5u);

    // "Vencimientos": the expiring members, then those who stopped coming.
    abrirSeccion(QStringLiteral("Vencimientos"));
    ASSERT_TRUE(waitForTop<VencimientosScreen>());
    auto *vencimientos = top<VencimientosScreen>();
    EXPECT_TRUE(test::waitUntil([&] { return !vencimientos->lista()->filas().empty(); }, 10s));
    vencimientos->elegirPestana(QStringLiteral("ausentes"));
    EXPECT_TRUE(test::waitUntil([&] {
        return !vencimientos->lista()->filas().empty() ||
               vencimientos->lista()->mensaje() == "Todos vinieron en los últimos 14 días.";
    }, 10s));
    test::grabToPng(vencimientos, "vencimientos_e2e_ausentes");
}

} // namespace e2e
