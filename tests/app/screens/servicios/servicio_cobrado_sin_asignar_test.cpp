// A membership charged by card whose assignment was not recorded when the run ended: the next
// start names the member and its notice opens that member's "Asignar servicio", which finishes
// it without a second charge.
#include "app/screens/servicios/asignar_servicio_fixture.h"

#include "controllers/cobro_membresia.h"
#include "core/widgets/snack_bar.h"
#include "fake_timers.h"
#include "screenshot.h"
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
    snack_bar::Host *host() const { return snack_bar::hostOf(pages()); }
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
    service.on("POST", "/gimnasio/socios/s1/membresias", Answer::json(500, {{"message", "Error interno"}}));
    abrir();
    elegir(1);
    formaDePago("Tarjeta");
    click("cobrar");
    ASSERT_TRUE(waitUntil([&] { return asignaciones().size() == 1; }));
    const OJson primera = asignaciones()[0].json();
    const QString aviso = QStringLiteral(
        "Hay un servicio de Ana Pérez cobrado con tarjeta sin asignar: tocá Asignar para terminarlo. No se vuelve a cobrar.");

    // The member cannot be read: the notice says so and nothing opens.
    service.on("GET", "/gimnasio/socios/s1", Answer::json(500, {{"message", "Error interno"}}));
    otraCorrida(QSize(800, 600));
    ASSERT_TRUE(waitUntil([&] { return host() && host()->currentText() == aviso; })) << messages().join(" | ").toStdString();
    ASSERT_TRUE(host()->accion()->isVisible());
    EXPECT_EQ(host()->accion()->text(), "Asignar");
    grabToPng(pages()->window(), QStringLiteral("inicio_servicio_sin_asignar_800x600"));
    QTest::mouseClick(host()->accion(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return messages().join(' ').startsWith("No se pudo abrir el socio: "); }))
        << messages().join(" | ").toStdString();
    EXPECT_NE(top<HomeScreen>(), nullptr);

    // Read: its "Asignar servicio" opens with the charge held, and finishing it charges nothing more.
    service.on("GET", "/gimnasio/socios/s1", Answer::json([] {
        OJson socio = socioJson("s1", "Ana Pérez");
        socio["porcentaje_descuento"] = 10;
        return socio;
    }()));
    otraCorrida(QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return host() && host()->currentText() == aviso; })) << messages().join(" | ").toStdString();
    grabToPng(pages()->window(), QStringLiteral("inicio_servicio_sin_asignar_1280x800"));
    QTest::mouseClick(host()->accion(), Qt::LeftButton);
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
}

} // namespace test
