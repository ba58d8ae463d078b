// The "Vencimientos" section: the segments with the counts, the rows of each list, the
// absentees' window, the WhatsApp links and the member's record.
#include "screens/vencimientos/vencimientos_screen.h"

#include "app/screens/ingresos/ingresos_pages_fixture.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/list_tile.h"
#include "plain_text_check.h"
#include "screens/socios/socio_detail_screen.h"

#include <QPushButton>

using namespace std::chrono_literals;
using test::Answer;
using test::OJson;

namespace vencimientos_screen_test {

// The sign of dias picks the wording: 3 is still to come, 0 is today, -2 is two days ago. The date
// stays the same for all rows, so the expected texts depend on dias_restantes alone. Keys in extra
// are added or replace the defaults.
inline OJson vencimientoJson(const char *id, const char *nombre, qint64 dias, OJson extra = OJson::object()) {
    OJson v = {{"socio_id", id}, {"nombre", nombre}, {"dni", "30111222"}, {"servicio", "Pilates"},
               {"vence", "2025-03-09"}, {"dias_restantes", dias}};
    v.update(extra);
    return v;
}

// Both counts travel with either list, so one answer can label two segments. The 7 and the 30
// return in the messages shown for empty lists.
inline OJson listaJson(OJson data, qint64 porVencer = 4, qint64 vencidos = 2) {
    return {{"data", std::move(data)}, {"resumen", {{"por_vencer", porVencer}, {"vencidos", vencidos}}},
            {"aviso_dias", 7}, {"dias_vencidos", 30}};
}

class VencimientosTest : public test::IngresosPagesFixture {
protected:
    VencimientosScreen *abrir() {
        auto *page = open(new VencimientosScreen);
        settledList(page->lista());
        return page;
    }
    // The button's object name is the same key that the query and elegirPestana use, such as
    // "vencidos".
    QString segmento(const char *valor) const { return child<QPushButton>(QString::fromUtf8(valor))->text(); }
};

} // namespace vencimientos_screen_test

using vencimientos_screen_test::VencimientosTest;
using vencimientos_screen_test::listaJson;
using vencimientos_screen_test::vencimientoJson;

TEST_F(VencimientosTest, SegmentsRowsAndLinks) {
    // One route serves both tabs, so the handler looks at the query: "estado=vencidos" gets an
    // empty list, anything else the three rows.
    service.on("GET", "/gimnasio/vencimientos", [](const test::RecordedRequest &r) {
        if (r.query == "estado=vencidos")
            return Answer::json(listaJson(OJson::array()));
        // Each row covers a different case: s1 has a link and no notice, s2 has a name with
        // markup, a sent notice and no link, and s3 has a null notice and a link that isn't https.
        return Answer::json(listaJson({vencimientoJson("s1", "Ana Paz", 3, {{"whatsapp_url", "https://wa.me/5491140000000"}}),
                                       vencimientoJson("s2", test::markup.toStdString().c_str(), -2, {{"aviso_whatsapp_at", "2025-03-01"}}),
                                       vencimientoJson("s3", "Luis", 0, {{"aviso_whatsapp_at", nullptr}, {"whatsapp_url", "http://wa.me/x"}})}));
    });
    auto *page = abrir();
    EXPECT_EQ(service.requests("GET", "/gimnasio/vencimientos").back().query, "estado=por_vencer");
    EXPECT_EQ(segmento("por_vencer"), "Por vencer (4)");
    EXPECT_EQ(segmento("vencidos"), "Vencidos (2)");
    // The summary has numbers for the other two segments only, so this label has no count.
    EXPECT_EQ(segmento("ausentes"), "Ausentes");
    EXPECT_EQ(filas(page->lista()),
              (QStringList{"Ana Paz | Pilates · Vence en 3 días (09/03/2025)", test::markup + " | Pilates · Venció hace 2 días (09/03/2025)",
                           "Luis | Pilates · Vence hoy (09/03/2025)"}));
    const auto filasVistas = page->lista()->filas();
    EXPECT_EQ(filasVistas.at(0)->findChild<QWidget *>(QStringLiteral("circulo"))->accessibleName(), "schedule");
    // The icon follows the sign of the days: s2, at -2, gets the expired icon while s1, at 3, gets
    // the clock.
    EXPECT_EQ(filasVistas.at(1)->findChild<QWidget *>(QStringLiteral("circulo"))->accessibleName(), "event_busy");
    EXPECT_TRUE(filasVistas.at(1)->findChild<QLabel *>(QStringLiteral("avisoEnviado")));
    // A notice date that is present but null must count as not sent.
    EXPECT_FALSE(filasVistas.at(2)->findChild<QLabel *>(QStringLiteral("avisoEnviado")));
    // With no link in its JSON, s2 shows this widget with an explanation.
    auto *sinTelefono = filasVistas.at(1)->findChild<QWidget *>(QStringLiteral("sinTelefono"));
    ASSERT_TRUE(sinTelefono);
    EXPECT_EQ(sinTelefono->toolTip(), "Sin teléfono cargado");
    EXPECT_EQ(test::richTextRendered(page), QStringList());
    test::grabToPng(page, "vencimientos");

    QTest::mouseClick(filasVistas.at(0)->findChild<QAbstractButton *>(QStringLiteral("whatsapp")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return fakes.urlLauncher->opened.size() == 1; }));
    EXPECT_EQ(fakes.urlLauncher->opened[0], QUrl("https://wa.me/5491140000000"));
    // The link of s3 starts with http, so the row reports a failure without handing the link to
    // the launcher.
    QTest::mouseClick(filasVistas.at(2)->findChild<QAbstractButton *>(QStringLiteral("whatsapp")), Qt::LeftButton);
    EXPECT_TRUE(waitForMessage(QStringLiteral("No se pudo abrir WhatsApp."))) << "only https links are opened";
    // The next failure has the same text, so the first message has to end before it; otherwise the
    // wait below could match the old one.
    timers.advance(5s);
    fakes.urlLauncher->succeed = false;
    QTest::mouseClick(filasVistas.at(0)->findChild<QAbstractButton *>(QStringLiteral("whatsapp")), Qt::LeftButton);
    EXPECT_TRUE(waitForMessage(QStringLiteral("No se pudo abrir WhatsApp.")));
    // The two are the first click and the failed one just above. The http link never got this far.
    EXPECT_EQ(fakes.urlLauncher->opened.size(), 2u);

    page->elegirPestana(QStringLiteral("vencidos"));
    // The 30 comes from dias_vencidos in the answer.
    ASSERT_TRUE(test::waitUntil([&] { return page->lista()->mensaje() == "No hay vencidos en los últimos 30 días."; }));
    EXPECT_EQ(service.requests("GET", "/gimnasio/vencimientos").back().query, "estado=vencidos");
}

TEST_F(VencimientosTest, AbsenteesKeepTheCountsAndFollowTheWindow) {
    // Counts of 5 and 1 differ from the helper's defaults, so the label checked later can only
    // come from this answer.
    service.on("GET", "/gimnasio/vencimientos", Answer::json(listaJson(OJson::array(), 5, 1)));
    service.on("GET", "/gimnasio/ausentes", [](const test::RecordedRequest &r) {
        if (r.query == "dias=30") return Answer::json({{"data", OJson::array()}, {"total", 0}});
        // The extra pair of braces makes "data" an array that holds one object.
        return Answer::json({{"data", {{{"socio_id", "s1"}, {"nombre", "Ana"}, {"servicio", "Pilates"}, {"dias_ausente", 20},
                                        {"ultima_visita", "2025-01-31"}}}},
                             {"total", 1}});
    });
    service.on("GET", "/gimnasio/socios/s1", Answer::json(test::socioJson("s1", "Ana")));
    auto *page = abrir();
    // The 7 comes from aviso_dias in the answer.
    EXPECT_EQ(page->lista()->mensaje(), "Nadie vence en los próximos 7 días.");
    QTest::mouseClick(child<QPushButton>(QStringLiteral("ausentes")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return filas(page->lista()).size() == 1; }));
    // The tab opens with a window of 14 days, before any chip is pressed.
    EXPECT_EQ(service.requests("GET", "/gimnasio/ausentes").back().query, "dias=14");
    EXPECT_EQ(filas(page->lista()), (QStringList{"Ana | Pilates · Vino por última vez el 31/01/2025 (20 días)"}));
    // The absentees' answer has no summary, so the 5 must be kept from the earlier answer.
    EXPECT_EQ(segmento("por_vencer"), "Por vencer (5)") << "the counts stay on the absentees' tab";
    EXPECT_TRUE(shown(QStringLiteral("ventana")));
    test::grabToPng(page, "vencimientos_ausentes");

    // The record of a row; closing it asks the absentees again.
    const size_t antes = service.requests("GET", "/gimnasio/ausentes").size();
    // Clicks near the top left corner, so the result doesn't depend on what lies at the centre of
    // the row.
    QTest::mouseClick(page->lista()->filas().at(0), Qt::LeftButton, {}, QPoint(30, 10));
    ASSERT_TRUE(waitForTop<SocioDetailScreen>());
    pages()->pop();
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/gimnasio/ausentes").size() == antes + 1; }));

    QTest::mouseClick(page->findChild<ChipsDeEleccion *>(QStringLiteral("ventana"))->chip(QStringLiteral("30 días")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return page->lista()->mensaje() == "Todos vinieron en los últimos 30 días."; }));
    // Choosing a chip sends a new request with its number of days; the shown rows aren't filtered
    // in place.
    EXPECT_EQ(service.requests("GET", "/gimnasio/ausentes").back().query, "dias=30");

    // Replaces the handler for every window, so the refresh fails whichever chip is chosen.
    service.on("GET", "/gimnasio/ausentes", Answer::json(500, {{"message", "x"}}));
    pressRefresh();
    // The failure text takes the place of the empty-list message and names the absentees, the tab
    // still open.
    EXPECT_TRUE(test::waitUntil([&] { return page->lista()->mensaje() == "No pudimos cargar los socios ausentes."; }));
}
