// A membership charged by card whose assignment was not recorded when the run ended: the next
// start names the member in a notice that stays until closed or finished, and that opens the
// member's "Asignar servicio", which finishes it without a second charge.
#include "app/screens/servicios/asignar_servicio_fixture.h"

#include "controllers/cobro_membresia.h"
#include "core/widgets/aviso_fijo.h"
#include "core/widgets/snack_bar.h"
#include "fake_timers.h"
#include "screenshot.h"
#include "screens/home/avisos_de_membresias.h"
#include "screens/home/home_screen.h"

#include <QLabel>

using namespace std::chrono_literals;

namespace test {

class ServicioCobradoSinAsignarTest : public AsignarServicioFixture {
protected:
    FakeTimers timers;
    FakeTimersScope timersScope{timers};
    std::vector<qint64> totalesCobrados;

    void SetUp() override {
        AsignarServicioFixture::SetUp();
        cobro_con_point::registrar([this](QWidget *, qint64 total, cobro_con_point::Seguimiento, cobro_con_point::AlTerminar fin) {
            totalesCobrados.push_back(total);
            fin(QStringLiteral("ord-77"));
        });
    }
    // The notices on the home page, when it is the top page.
    std::vector<AvisoFijo *> avisos() const {
        auto *home = top<HomeScreen>();
        auto *columna = home ? home->findChild<AvisosDeMembresias *>() : nullptr;
        if (!columna || !columna->isVisible()) return {};
        std::vector<AvisoFijo *> out;
        for (AvisoFijo *a : columna->avisos())
            if (a->isVisible()) out.push_back(a);
        return out;
    }
    static QString avisoDeAna() {
        return QStringLiteral("Hay un servicio de Ana Pérez cobrado con tarjeta sin asignar: tocá Asignar para "
                              "terminarlo. No se vuelve a cobrar.");
    }
    bool esperarAviso(const QString &texto) {
        return waitUntil([&] { return avisos().size() == 1 && avisos()[0]->texto() == texto; });
    }
    // Card-charged for Pilates, and the service never recorded the membership.
    void cobrarSinAsignar() {
        service.on("POST", "/gimnasio/socios/s1/membresias", Answer::json(500, {{"message", "Error interno"}}));
        auto *pagina = abrir();
        elegir(1);
        formaDePago("Tarjeta");
        click("cobrar");
        ASSERT_TRUE(waitUntil([&] { return asignaciones().size() == 1; }));
        // Answered, and its message shown, before the next run begins.
        ASSERT_TRUE(waitUntil([&] { return !pagina->ocupado(); }));
    }
    // A new run of the program, started on the home page, with no message left from the last.
    void otraCorrida(QSize tamano) {
        timers.advance(10s);
        pages()->replaceAll(new QWidget);
        processEvents();
        resetContainer();
        nav->resize(tamano);
        pages()->replaceAll(new HomeScreen);
        pages()->window()->show();
    }
};

TEST_F(ServicioCobradoSinAsignarTest, TheStartNamesTheMemberAndItsNoticeOpensItsAssignment) {
    cobrarSinAsignar();
    const OJson primera = asignaciones()[0].json();

    // The member cannot be read: that is said and nothing opens; the notice stays.
    service.on("GET", "/gimnasio/socios/s1", Answer::json(500, {{"message", "Error interno"}}));
    otraCorrida(QSize(800, 600));
    ASSERT_TRUE(esperarAviso(avisoDeAna()));
    QPushButton *asignar = avisos()[0]->accion();
    ASSERT_TRUE(asignar->isVisible());
    EXPECT_EQ(asignar->text(), "Asignar");
    grabToPng(pages()->window(), QStringLiteral("inicio_servicio_sin_asignar_800x600"));
    QTest::mouseClick(asignar, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return messages().join(' ').startsWith("No se pudo abrir el socio: "); }))
        << messages().join(" | ").toStdString();
    EXPECT_NE(top<HomeScreen>(), nullptr);
    EXPECT_TRUE(esperarAviso(avisoDeAna()));

    // Read: its "Asignar servicio" opens with the charge held, and finishing it charges nothing more.
    service.on("GET", "/gimnasio/socios/s1", Answer::json([] {
        OJson socio = socioJson("s1", "Ana Pérez");
        socio["porcentaje_descuento"] = 10;
        return socio;
    }()));
    otraCorrida(QSize(1280, 800));
    ASSERT_TRUE(esperarAviso(avisoDeAna()));
    grabToPng(pages()->window(), QStringLiteral("inicio_servicio_sin_asignar_1280x800"));
    QTest::mouseClick(avisos()[0]->accion(), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<AsignarServicioScreen>());
    auto *pagina = top<AsignarServicioScreen>();
    ASSERT_TRUE(waitUntil([&] { return shown<QLabel>("avisoCobroRetenido") != nullptr; }));
    EXPECT_TRUE(shown<QLabel>("avisoCobroRetenido")->text().startsWith("Ya se cobró con tarjeta para este servicio"));
    EXPECT_EQ(pagina->ordenId(), QStringLiteral("ord-77"));
    EXPECT_EQ(pagina->total(), 4500) << "the member's discount, as charged";
    grabToPng(pages()->window(), QStringLiteral("asignar_servicio_desde_el_aviso"));

    service.on("POST", "/gimnasio/socios/s1/membresias", Answer::json(201, membresiaJson("m1", "Pilates")));
    click("cobrar");
    ASSERT_TRUE(waitUntil([&] { return asignaciones().size() == 2; }));
    EXPECT_EQ(asignaciones()[1].json(), primera);
    EXPECT_EQ(totalesCobrados.size(), 1u) << "the terminal is asked once";
    // Back home, the notice of a charge now recorded is gone.
    ASSERT_TRUE(waitForTop<HomeScreen>());
    EXPECT_TRUE(waitUntil([&] { return avisos().empty(); }));
}

// The notice outlives the seconds a floating message lasts, at any width; only closing it takes
// it away, and the charge it names stays kept.
TEST_F(ServicioCobradoSinAsignarTest, TheNoticeStaysUntilClosed) {
    cobrarSinAsignar();
    for (const QSize tamano : {QSize(800, 600), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << tamano.width() << "x" << tamano.height());
        otraCorrida(tamano);
        ASSERT_TRUE(esperarAviso(avisoDeAna()));
        for (const auto paso : {4s, 4s, 2s, 60s}) {
            timers.advance(paso);
            processEvents();
            EXPECT_TRUE(esperarAviso(avisoDeAna())) << "still there";
        }
        EXPECT_TRUE(avisos()[0]->descartar()->isVisible());
        grabToPng(pages()->window(),
                  QStringLiteral("inicio_aviso_fijo_%1x%2").arg(tamano.width()).arg(tamano.height()));
        QTest::mouseClick(avisos()[0]->descartar(), Qt::LeftButton);
        processEvents();
        EXPECT_TRUE(avisos().empty());
        EXPECT_FALSE(top<HomeScreen>()->findChild<AvisosDeMembresias *>()->isVisible());
        ASSERT_TRUE(container().read(cobro_membresia::cobrosMembresiaProvider.notifier())->de("s1").has_value())
            << "closing the notice forgets no charge";
    }
}

} // namespace test
