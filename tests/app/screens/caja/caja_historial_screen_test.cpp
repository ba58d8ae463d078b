// The register history page: the first page of periods as the service sends them.
#include "app/screens/caja/caja_pages_fixture.h"
#include "compuerta_por_turnos.h"

#include "controllers/caja_controller.h"
#include "screens/caja/caja_historial_item.h"
#include "screens/caja/caja_historial_screen.h"

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;

namespace {

// Runs the history page against scripted answers and compares its visible rows, messages and
// request counts, then checks the date format on its own. The JSON builders shape what the service
// returns, and filas() turns the rows on screen back into plain structs that a single comparison
// can cover. An answer has to be scripted before the opening, refresh or invalidation that asks
// for it. Loads finish later, so the tests wait for rows or a message before they compare.
OJson historialPage(const OJson &data) {
    return {{"data", data}, {"current_page", 1}, {"last_page", 2}, {"total", 30}};
}

OJson periodoHistorial(const std::string &id, const std::string &estado) {
    return {{"id", id}, {"monto_inicial", 500000}, {"estado", estado}};
}

// One row as shown: title, subtitle, the trailing text ("dot" for the open mark) and its colour.
struct FilaHistorial {
    QString titulo, subtitulo, trailing, color;
    bool operator==(const FilaHistorial &) const = default;
};

void PrintTo(const FilaHistorial &f, std::ostream *os) {
    *os << (f.titulo + " | " + f.subtitulo + " | " + f.trailing + " | " + f.color).toStdString();
}

} // namespace

class CajaHistorialScreenTest : public test::CajaPagesFixture {
protected:
    // Reads rows in the order findChildren returns them and skips hidden ones. A row with a
    // "diferencia" label gives its text and colour; otherwise the open mark gives "dot" and no
    // colour. A row with neither keeps both fields empty.
    std::vector<FilaHistorial> filas() const {
        std::vector<FilaHistorial> out;
        for (auto *item : pages()->top()->findChildren<QWidget *>(QStringLiteral("cajaHistorialItem"))) {
            if (!item->isVisible()) continue;
            FilaHistorial f{item->findChild<QLabel *>("titulo")->text(), item->findChild<QLabel *>("subtitulo")->text(), {}, {}};
            if (auto *d = item->findChild<QLabel *>("diferencia")) {
                f.trailing = d->text();
                f.color = d->property("color").toString();
            } else if (item->findChild<QLabel *>("abiertaDot")) {
                f.trailing = "dot";
            }
            out.push_back(f);
        }
        return out;
    }
};

TEST_F(CajaHistorialScreenTest, EachPeriodShowsItsStateDeviceUserOpeningAndDifference) {
    OJson abierta = periodoHistorial("c1", "abierta");
    abierta["diferencia"] = -500; // ignored while open
    abierta["nombre_dispositivo"] = "Mostrador 1";
    abierta["usuario"] = {{"name", "Ana"}};
    OJson faltante = periodoHistorial("c2", "cerrada");
    faltante["diferencia"] = -1250;
    // 21:07 is local time and goes out in UTC, so the expected "05/03/2026 21:07" holds in
    // whatever time zone the test runs, provided the page converts it back.
    faltante["cerrada_at"] = QDateTime(QDate(2026, 3, 5), QTime(21, 7)).toUTC().toString(Qt::ISODate).toStdString();
    faltante["usuario"] = {{"name", "Beto"}};
    OJson sobrante = periodoHistorial("c3", "cerrada");
    sobrante["diferencia"] = 300;
    sobrante["nombre_dispositivo"] = "Caja 2";
    OJson justa = periodoHistorial("c4", "cerrada");
    // A null difference counts as zero and shows "$0.00" in the colour of an even close. A null
    // user just drops out of the subtitle, leaving "Inicial: $5000.00".
    justa["diferencia"] = nullptr;
    justa["usuario"] = nullptr;
    service.on("GET", "/caja/historial", Answer::json(historialPage({abierta, faltante, sobrante, justa})));

    auto *page = open(new CajaHistorialScreen);
    ASSERT_TRUE(test::waitUntil([&] { return filas().size() == 4; }));
    EXPECT_EQ(filas(), (std::vector<FilaHistorial>{
                           {"Abierta", "Mostrador 1 · Ana · Inicial: $5000.00", "dot", ""},
                           {"Cerrada — 05/03/2026 21:07", "Beto · Inicial: $5000.00", "$-12.50", "#e0505f"},
                           {"Cerrada — -", "Caja 2 · Inicial: $5000.00", "$3.00", "#e8a23c"},
                           {"Cerrada — -", "Inicial: $5000.00", "$0.00", "#1e9e6f"},
                       }));
    EXPECT_EQ(service.requests("GET", "/caja/historial").back().target, "/caja/historial");
    EXPECT_EQ(shown(QStringLiteral("volver")), nullptr); // nothing below this page
    // The answer announces two pages (last_page is 2), so a second request here would mean the
    // page went on reading by itself.
    EXPECT_EQ(service.requests("GET", "/caja/historial").size(), 1u); // first page only
    test::grabToPng(page, "caja_historial");
}

TEST_F(CajaHistorialScreenTest, EmptyFailedAndRefreshed) {
    service.on("GET", "/caja/historial", Answer::json(historialPage(OJson::array())));
    // Grabbed straight after opening, before anything waits for the answer, so the picture shows
    // the page while it loads.
    test::grabToPng(open(new CajaHistorialScreen), "caja_historial_cargando");
    ASSERT_TRUE(waitShown(QStringLiteral("mensaje")));
    EXPECT_EQ(textOf(QStringLiteral("mensaje")), "Todavía no hay cajas registradas.");

    // Kept for the run: opening the page again does not ask again.
    pages()->replaceAll(new CajaHistorialScreen);
    ASSERT_TRUE(waitShown(QStringLiteral("mensaje")));
    EXPECT_EQ(service.requests("GET", "/caja/historial").size(), 1u);

    // Holds back the 500 until abrir(), which leaves time to check the running refresh without
    // racing the answer.
    test::CompuertaPorTurnos recarga;
    service.on("GET", "/caja/historial", recarga.retener(Answer::json(500, {{"message", "Error"}})));
    pressRefresh();
    // While it runs the title row's action spins and the page keeps what it showed.
    EXPECT_TRUE(shown<RefreshAction>(QStringLiteral("actualizar"))->isRunning());
    EXPECT_EQ(textOf(QStringLiteral("mensaje")), "Todavía no hay cajas registradas.");
    recarga.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return textOf(QStringLiteral("mensaje")) == "No pudimos cargar el historial."; }));
    test::grabToPng(pages()->top(), "caja_historial_error");

    service.on("GET", "/caja/historial", Answer::json(historialPage(OJson::array({periodoHistorial("c1", "cerrada")}))));
    pressF5();
    EXPECT_TRUE(test::waitUntil([&] { return filas().size() == 1; }));

    // An answer that does not read is a failure as well.
    service.on("GET", "/caja/historial", Answer::json({{"data", {{{"id", 1}}}}}));
    // Asks for the load through the provider this time, not the button or F5. The single row seen
    // just before proves that the failure text awaited next is a new one.
    container().invalidate(caja_controller::cajaHistorialProvider);
    EXPECT_TRUE(test::waitUntil([&] { return textOf(QStringLiteral("mensaje")) == "No pudimos cargar el historial."; }));
}

TEST(CajaHistorialItemFormat, ClosingTimeIsTwoDigitDayMonthAnd24HourTime) {
    // 2 January tells day from month, which a swapped format would show as 01/02, and its single
    // digits show the padding. The next case covers an hour past noon.
    EXPECT_EQ(CajaHistorialItem::formatFecha(QDateTime(QDate(2026, 1, 2), QTime(3, 4))), "02/01/2026 03:04");
    EXPECT_EQ(CajaHistorialItem::formatFecha(QDateTime(QDate(2026, 12, 31), QTime(23, 59))), "31/12/2026 23:59");
    EXPECT_EQ(CajaHistorialItem::formatFecha(std::nullopt), "-");
}
