// End to end: the demo business as a person trying the application sees it. The administrator
// signs in with the stand-in's printed credentials; the dashboard, the members, the sales and
// the notices show the seeded data once their requests are answered.
#include "app_en_standin.h"
#include "ventas_en_standin.h"

#include "app/screens/pages_fixture.h"

#include "controllers/auth_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/app_section.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/pagina_con_estados.h"
#include "screens/home/panel_ventas.h"
#include "screens/home/resumen_del_dia.h"
#include "screens/home/tarjetas_de_estado.h"
#include "screens/notificaciones/aviso_notificacion.h"
#include "screens/notificaciones/notificaciones_screen.h"
#include "screens/socios/socios_list_screen.h"
#include "screens/ventas/ventas_contenidos.h"
#include "screens/ventas/ventas_list_screen.h"
#include "screenshot.h"

#include <QLabel>
#include <QRegularExpression>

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
    // Cents of a money text, "$ 1.234,50" (home) or "$1234.50" (sales): the digits, with two
    // decimals when the text has a decimal part.
    static qint64 centavos(const QString &texto, QChar decimal) {
        const int coma = texto.lastIndexOf(decimal);
        const auto digitos = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("[^0-9]"))).toLongLong(); };
        if (coma < 0) return digitos(texto) * 100;
        return digitos(texto.left(coma)) * 100 + digitos(texto.mid(coma + 1));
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

// A sale charged on the card terminal counts under "Tarjeta": the columns of today's sales on
// the home page and on Ventas add up to the day's total.
TEST_F(InicioEndToEnd, TheDaysColumnsAddUpToItsTotalWithASaleChargedOnTheTerminal) {
    const int64_t efectivo = venderUno(standin, "efectivo");
    const int64_t conPoint = venderUno(standin, "tarjeta", cobroAprobado(standin, efectivo));
    ASSERT_GT(conPoint, 0);
    iniciarSesion();
    PanelVentas *panel = top<HomeScreen>()->resumen()->panel();
    ASSERT_TRUE(test::waitUntil([&] { return !panel->desglose().empty(); }, 15s)) << panel->cantidad().toStdString();
    qint64 columnas = 0;
    std::optional<qint64> tarjeta;
    for (const auto &[etiqueta, monto] : panel->desglose()) {
        columnas += centavos(monto, QLatin1Char(','));
        if (etiqueta == QStringLiteral("Tarjeta")) tarjeta = centavos(monto, QLatin1Char(','));
    }
    EXPECT_EQ(columnas, centavos(panel->total(), QLatin1Char(','))) << panel->total().toStdString();
    ASSERT_TRUE(tarjeta.has_value());
    EXPECT_GE(*tarjeta, conPoint) << "the terminal's sale is a card sale";
    test::grabToPng(top<HomeScreen>(), "e2e_inicio_vendido_hoy_con_point");

    abrirSeccion(QStringLiteral("Ventas"));
    ASSERT_TRUE(waitForTop<VentasListScreen>());
    QWidget *hoy = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        const auto tarjetas = top<VentasListScreen>()->estadisticas()->findChildren<QWidget *>(QStringLiteral("estadistica"));
        hoy = tarjetas.isEmpty() ? nullptr : tarjetas.first();
        return hoy != nullptr;
    }, 15s));
    qint64 metodos = 0, cobradoConPoint = 0;
    for (auto *entrada : hoy->findChildren<QWidget *>(QStringLiteral("formaPago"))) {
        const QString etiqueta = entrada->findChild<QLabel *>(QStringLiteral("etiqueta"))->text();
        const qint64 monto = centavos(entrada->findChild<QLabel *>(QStringLiteral("monto"))->text(), QLatin1Char('.'));
        // What was charged on the terminal is part of the card; a charge without a sale is no sale.
        if (etiqueta == QStringLiteral("Cobrado con Point")) cobradoConPoint = monto;
        else if (!etiqueta.startsWith(QStringLiteral("Point sin venta"))) metodos += monto;
    }
    EXPECT_EQ(metodos, centavos(hoy->findChild<QLabel *>(QStringLiteral("total"))->text(), QLatin1Char('.')));
    EXPECT_EQ(cobradoConPoint, conPoint);
    test::grabToPng(app.get(), "e2e_ventas_hoy_con_point");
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
