// End to end: the demo business as a person trying the application sees it. The administrator
// signs in with the stand-in's printed credentials; the dashboard, the members, the sales and
// the notices show the seeded data once their requests are answered.
#include "app_en_standin.h"

#include "app/screens/pages_fixture.h"

#include "controllers/auth_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/app_section.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/pagina_con_estados.h"
#include "screens/home/resumen_del_dia.h"
#include "screens/home/tarjetas_de_estado.h"
#include "screens/notificaciones/aviso_notificacion.h"
#include "screens/notificaciones/notificaciones_screen.h"
#include "screens/socios/socios_list_screen.h"
#include "screens/ventas/ventas_list_screen.h"
#include "screenshot.h"

#include <QLabel>

using namespace std::chrono_literals;

namespace e2e {

class InicioEndToEnd : public AppEnStandin<test::PagesFixture> {
protected:
    // True once nothing on the top page still says it is loading.
    bool cargado() const {
        QWidget *pagina = pages()->top();
        for (auto *w : pagina->findChildren<QWidget *>())
            if (dynamic_cast<BusySpinner *>(w) && w->isVisible()) return false;
        for (auto *l : pagina->findChildren<QLabel *>())
            if (l->isVisible() && l->text().startsWith(QStringLiteral("Cargando"))) return false;
        return true;
    }
    // The visible texts of the labels within `raiz`.
    QStringList textos(QWidget *raiz) const {
        QStringList out;
        for (auto *l : raiz->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty()) out << l->text();
        return out;
    }
};

TEST_F(InicioEndToEnd, TheDemoBusinessFillsTheDashboardMembersSalesAndNotices) {
    iniciarSesion();
    auto *home = top<HomeScreen>();
    EXPECT_TRUE(test::waitUntil([&] { return cargado(); }, 15s)) << textos(home).join(" | ").toStdString();
    // The demo business has members about to expire and members whose fee is overdue.
    EXPECT_TRUE(test::waitUntil([&] {
        const QString socios = textos(home->resumen()->socios()).join(' ');
        return socios.contains(QStringLiteral("por vencer")) && socios.contains(QStringLiteral("con la cuota vencida"));
    }, 15s)) << textos(home->resumen()->socios()).join(" | ").toStdString();
    test::grabToPng(app.get(), "e2e_tour_inicio");

    abrirSeccion(QStringLiteral("Socios"));
    ASSERT_TRUE(waitForTop<SociosListScreen>());
    EXPECT_TRUE(test::waitUntil([&] { return top<SociosListScreen>() && !top<SociosListScreen>()->lista()->filas().empty(); }, 15s))
        << top<SociosListScreen>()->lista()->mensaje().toStdString();
    test::grabToPng(app.get(), "e2e_tour_socios");

    abrirSeccion(QStringLiteral("Ventas"));
    ASSERT_TRUE(waitForTop<VentasListScreen>());
    EXPECT_TRUE(test::waitUntil([&] { return cargado(); }, 15s));
    test::grabToPng(app.get(), "e2e_tour_ventas");

    clickShown(QStringLiteral("notificacionesBoton"));
    ASSERT_TRUE(waitForTop<NotificacionesScreen>());
    EXPECT_TRUE(test::waitUntil([&] { return !pages()->top()->findChildren<AvisoNotificacion *>().empty(); }, 15s))
        << top<NotificacionesScreen>()->pagina()->mensaje().toStdString();
    test::grabToPng(app.get(), "e2e_tour_avisos");
}

// Every section the administrator may open from the sidebar opens its own page, framed and
// marked as that section.
TEST_F(InicioEndToEnd, EverySectionOfTheSidebarOpensItsOwnPage) {
    iniciarSesion();
    const auto sesion = container().read(auth_controller::authControllerProvider);
    ASSERT_NE(sesion.valueOrNull(), nullptr);
    QWidget *anterior = pages()->top();
    for (const AppSectionRecord &seccion : app_section::buildAppSections(*sesion.valueOrNull())) {
        if (!seccion.visible) continue;
        SCOPED_TRACE(seccion.label.toStdString());
        abrirSeccion(seccion.label);
        test::processEvents();
        QWidget *pagina = pages()->top();
        EXPECT_NE(pagina, anterior);
        auto *marco = pagina->findChild<AppScaffold *>();
        ASSERT_NE(marco, nullptr);
        EXPECT_EQ(marco->section(), seccion.section);
        anterior = pagina;
    }
}

} // namespace e2e
