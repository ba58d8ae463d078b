// One member's entries: the pages loaded on demand, the footer, failures and a reload that
// drops an older page still on its way.
#include "plain_text_check.h"
#include "screens/socios/socio_ingresos_screen.h"

#include "app/screens/ingresos/ingresos_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/widgets/filas_por_clave.h"
#include "screens/socios/socio_detail_screen.h"

#include <QPushButton>

using namespace std::chrono_literals;
using test::Answer;
using test::OJson;

namespace socio_ingresos_test {

inline OJson paginaDeEntradas(int pagina, int ultima, OJson data) {
    return {{"data", std::move(data)}, {"current_page", pagina}, {"last_page", ultima}, {"total", 99}};
}

class SocioIngresosTest : public test::IngresosPagesFixture {
protected:
    SocioIngresosScreen *abrir() {
        SocioModel socio;
        socio.id = QStringLiteral("s1");
        socio.nombre = QStringLiteral("Ana Paz");
        auto *page = open(new SocioIngresosScreen(socio));
        test::waitUntil([&] { return !page->cargando(); });
        test::processEvents();
        return page;
    }
    QStringList filasDe(SocioIngresosScreen *page) const {
        QStringList out;
        auto *filas = page->findChild<FilasPorClave *>(QStringLiteral("entradas"));
        for (QWidget *w : filas->filas())
            if (auto *t = dynamic_cast<ListTile *>(w)) out << t->title() + " | " + t->subtitle();
        return out;
    }
    QString pie() const {
        auto *p = shown(QStringLiteral("pie"));
        if (!p) return QStringLiteral("(sin pie)");
        for (auto *b : p->findChildren<QPushButton *>())
            if (b->isVisible()) return b->text();
        return QStringLiteral("(cargando)");
    }
};

} // namespace socio_ingresos_test

using socio_ingresos_test::SocioIngresosTest;
using socio_ingresos_test::paginaDeEntradas;

TEST_F(SocioIngresosTest, PagesLoadOnDemandAndAFailedPageKeepsTheRows) {
    service.on("GET", "/gimnasio/socios/s1/ingresos",
               std::vector<Answer>{
                   Answer::json(paginaDeEntradas(1, 2, {test::ingresoJson("a", true, {{"membresia", {{"servicio_nombre", "Pilates"}}}}),
                                                       test::ingresoJson("b", false, {{"motivo", "vencida"}, {"created_at", nullptr}})})),
                   Answer::json(500, {{"message", "x"}}),
                   Answer::json(paginaDeEntradas(2, 2, {test::ingresoJson("c", true, {{"manual", true}})}))});
    auto *page = abrir();
    EXPECT_EQ(filasDe(page), (QStringList{"16/12/2026 · 13:05 | Pilates", " ·  | No entró: Servicio vencido"}));
    EXPECT_EQ(service.requests("GET", "/gimnasio/socios/s1/ingresos").back().query, "page=1");
    EXPECT_EQ(pie(), "Cargar más");
    test::grabToPng(page, "socio_ingresos");

    clickShown(QStringLiteral("cargarMas"));
    ASSERT_TRUE(test::waitUntil([&] { return pie() == "Reintentar"; }));
    EXPECT_EQ(service.requests("GET", "/gimnasio/socios/s1/ingresos").back().query, "page=2");
    EXPECT_EQ(page->ingresos().size(), 2u) << "the loaded rows stay";

    clickShown(QStringLiteral("reintentarPie"));
    ASSERT_TRUE(test::waitUntil([&] { return page->ingresos().size() == 3; }));
    EXPECT_EQ(service.requests("GET", "/gimnasio/socios/s1/ingresos").back().query, "page=2");
    test::processEvents();
    EXPECT_EQ(pie(), "(sin pie)") << "the last page has no footer";
    EXPECT_EQ(filasDe(page).last(), "16/12/2026 · 13:05 | Lo dejó pasar el personal");
}

TEST_F(SocioIngresosTest, EmptyFailedAndAReloadThatOvertakesAnOlderPage) {
    service.on("GET", "/gimnasio/socios/s1/ingresos",
               std::vector<Answer>{Answer::json(500, {{"message", "x"}}), Answer::json(paginaDeEntradas(1, 1, OJson::array()))});
    auto *page = abrir();
    EXPECT_EQ(page->pagina()->mensaje(), "No pudimos cargar las entradas.");
    clickShown(QStringLiteral("reintentar"));
    ASSERT_TRUE(test::waitUntil([&] { return page->pagina()->mensaje() == "Todavía no tiene entradas."; }));

    // Page 1 of 2, then "Cargar más" slow; a reload meanwhile wins and the late page 2 is dropped.
    test::CompuertaPorTurnos segunda;
    service.on("GET", "/gimnasio/socios/s1/ingresos",
               segunda.retenerEnTurno({Answer::json(paginaDeEntradas(1, 2, {test::ingresoJson("a", true)})),
                                       Answer::json(paginaDeEntradas(2, 2, {test::ingresoJson("viejo", true)})),
                                       Answer::json(paginaDeEntradas(1, 2, {test::ingresoJson("nuevo", true)}))},
                                      1));
    pressRefresh();
    ASSERT_TRUE(test::waitUntil([&] { return page->ingresos().size() == 1 && !page->cargando(); }));
    clickShown(QStringLiteral("cargarMas"));
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/gimnasio/socios/s1/ingresos").back().query == "page=2"; }))
        << "the late page is on its way before the reload";
    page->findChild<RefreshAction *>(QStringLiteral("actualizar"))->trigger();
    // Page 2 comes back only once the reload's rows are shown.
    ASSERT_TRUE(test::waitUntil([&] { return !page->ingresos().empty() && page->ingresos()[0].id == "nuevo"; }));
    segunda.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return page->descartadas() == 1 && !page->cargando(); }));
    ASSERT_EQ(page->ingresos().size(), 1u);
    EXPECT_EQ(page->ingresos()[0].id, "nuevo");
}

TEST_F(SocioIngresosTest, TheMemberRecordOpensTheEntries) {
    service.on("GET", "/gimnasio/socios/s1", Answer::json(test::socioJson("s1", "Ana Paz")));
    service.on("GET", "/gimnasio/socios/s1/membresias", Answer::json(OJson::array()));
    service.on("GET", "/gimnasio/socios/s1/ingresos", Answer::json(paginaDeEntradas(1, 1, OJson::array())));
    open(new SocioDetailScreen(QStringLiteral("s1")));
    ASSERT_TRUE(waitShown(QStringLiteral("filaIngresos")));
    QTest::mouseClick(shown(QStringLiteral("filaIngresos")), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(waitForTop<SocioIngresosScreen>());
    EXPECT_TRUE(test::showsText(pages()->top(), QStringLiteral("Entradas de Ana Paz")));
}
