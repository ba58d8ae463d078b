// The missing-stock report page: its summary and rows, the empty and failed reports, and the
// spreadsheet saved with the exact bytes.
#include "app/screens/articulos/articulos_pages_fixture.h"

#include "core/platform/platform.h"
#include "core/widgets/chip_de_color.h"
#include "core/theme/palette.h"
#include "providers/notificaciones_providers.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/notificaciones/stock_faltante_fila.h"
#include "screens/notificaciones/stock_faltante_screen.h"

using test::Answer;
using test::OJson;

namespace stock_faltante_test {

// Scripts the low-stock endpoint with a three-row report and checks what the page draws, refreshes
// and saves. Each test sets its answers first, since opening the page sends the request, then
// works through the fixture's helpers that look widgets up by name. The rows cover an article with
// no stock (0 of 5), one exactly at its minimum (4 of 4) and one below it (2 of 6), with nulls and
// awkward characters among their texts. The "sin_stock" count is sent only when a value is passed,
// so both shapes of the answer can be tried.
OJson informeJson(OJson sinStock = nullptr) {
    OJson informe = {{"data",
                      {{{"id", "a1"}, {"descripcion", "Proteína whey"}, {"marca", "ENA"}, {"rubro", "Suplementos"},
                        {"codigo_barras", "7791"}, {"stock_actual", 0}, {"stock_minimo", 5}, {"faltan", 5}},
                       {{"id", "a2"}, {"descripcion", "Barra; \"light\""}, {"marca", "=SUM(A1)"}, {"rubro", nullptr},
                        {"codigo_barras", nullptr}, {"stock_actual", 4}, {"stock_minimo", 4}, {"faltan", 0}},
                       {{"id", "a3"}, {"descripcion", "Agua"}, {"marca", nullptr}, {"rubro", nullptr},
                        {"codigo_barras", nullptr}, {"stock_actual", 2}, {"stock_minimo", 6}, {"faltan", 4}}}}};
    if (!sinStock.is_null()) informe["sin_stock"] = sinStock;
    return informe;
}

class StockFaltante : public test::ArticulosPagesFixture {
protected:
    // Returns once the page has settled and pending events have run, so callers can check widgets
    // at once.
    StockFaltanteScreen *abrirInforme() {
        auto *page = open(new StockFaltanteScreen);
        EXPECT_TRUE(settledPage(page->pagina()));
        test::processEvents();
        return page;
    }
    // Gives an empty string while the chip is not shown, which lets a wait poll it during a
    // redraw.
    QString chip(const QString &name) const {
        auto *c = shown<ChipDeColor>(name);
        return c ? c->text() : QString();
    }
};

} // namespace stock_faltante_test

using stock_faltante_test::StockFaltante;
using stock_faltante_test::informeJson;

TEST_F(StockFaltante, SummaryAndRows) {
    service.on("GET", "/articulos/stock-bajo", Answer::json(informeJson()));
    auto *page = abrirInforme();
    // Without "sin_stock" the count reads 0 although row a1 has no stock: the page takes the
    // number from the answer and does not count rows. The other chip is the rest, 3 - 0 = 3.
    EXPECT_EQ(chip(QStringLiteral("sinStock")), "Sin stock: 0");
    EXPECT_EQ(chip(QStringLiteral("enElMinimo")), "En el mínimo: 3");
    EXPECT_EQ(shown<ChipDeColor>(QStringLiteral("sinStock"))->color(), palette::statusRed);
    EXPECT_EQ(shown<ChipDeColor>(QStringLiteral("enElMinimo"))->color(), palette::statusAmber);
    auto *filas = page->findChild<FilasPorClave *>(QStringLiteral("filas"));
    // The local variable hides the fixture's helper of the same name, hence the qualified call.
    // Null brands leave no gap in the subtitle, and stock 0 reads "Sin stock" instead of "Quedan
    // 0".
    EXPECT_EQ(test::ArticulosPagesFixture::filas(filas->filas()),
              (QStringList{"Proteína whey | ENA · Mínimo 5 · Sin stock", "Barra; \"light\" | =SUM(A1) · Mínimo 4 · Quedan 4",
                           "Agua | Mínimo 6 · Quedan 2"}));
    // Looks the row up at each call, so after the refresh it gives the row then on the page, not
    // an old pointer.
    const auto fila = [&](int i) { return filas->filas().at(i); };
    const auto label = [&](int i, const char *n) { return fila(i)->findChild<QLabel *>(QString::fromLatin1(n)); };
    EXPECT_EQ(label(0, "reponer")->text(), "Reponer");
    EXPECT_EQ(label(0, "faltan")->text(), "5");
    EXPECT_TRUE(label(0, "faltan")->styleSheet().contains(palette::statusRed.name()));
    EXPECT_EQ(label(1, "enElMinimo")->text(), "En el mínimo");
    EXPECT_TRUE(label(1, "enElMinimo")->styleSheet().contains(palette::statusAmber.name()));
    // A row with "faltan" 0 carries the amber label in place of the red amount to restock.
    EXPECT_EQ(label(1, "reponer"), nullptr);
    EXPECT_EQ(label(2, "stock")->text(), "2");
    EXPECT_NE(shown(QStringLiteral("guardarPlanilla")), nullptr);
    test::grabToPng(page, "stock_faltante");

    service.on("GET", "/articulos/stock-bajo", Answer::json(informeJson(2)));
    pressRefresh();
    // The refresh answers later, so the new text is waited for; the second chip then follows as 3
    // - 2 = 1.
    EXPECT_TRUE(test::waitUntil([&] { return chip(QStringLiteral("sinStock")) == "Sin stock: 2"; }));
    EXPECT_EQ(chip(QStringLiteral("enElMinimo")), "En el mínimo: 1");

    // A row opens the article's detail.
    service.on("GET", "/articulos/a3", Answer::json(test::articuloJson("a3", "Agua")));
    service.on("GET", "/articulos/a3/movimientos", Answer::json({{"data", OJson::array()}}));
    QTest::mouseClick(fila(2), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<ArticuloDetailScreen>());
    EXPECT_EQ(top<ArticuloDetailScreen>()->id(), "a3");
}

TEST_F(StockFaltante, EmptyAndFailedReports) {
    // One answer per request, in order: the opening gets the empty list, the refresh the answer
    // without "data", and the retry the full report.
    service.on("GET", "/articulos/stock-bajo",
               std::vector<Answer>{Answer::json({{"data", OJson::array()}, {"sin_stock", 0}}),
                                   Answer::json({{"sin_stock", 0}}), Answer::json(informeJson())});
    auto *page = abrirInforme();
    EXPECT_NE(shown(QStringLiteral("vacio")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("resumen")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("guardarPlanilla")), nullptr);
    test::grabToPng(page, "stock_faltante_vacio");

    // An answer without "data" cannot be read.
    pressRefresh();
    EXPECT_TRUE(test::waitUntil([&] { return page->pagina()->mensaje() == "No pudimos cargar el informe."; }));
    EXPECT_EQ(shown(QStringLiteral("guardarPlanilla")), nullptr);
    // The retry uses up the third answer, which shows that the page recovers from the error.
    clickShown(QStringLiteral("reintentar"));
    EXPECT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("resumen")) != nullptr; }));
}

TEST_F(StockFaltante, SavesTheSpreadsheetWithTheExactBytes) {
    service.on("GET", "/articulos/stock-bajo", Answer::json(informeJson(1)));
    abrirInforme();
    clickShown(QStringLiteral("guardarPlanilla"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Guardado en /tmp/stock_faltante.csv")));
    // A reference into the recorded calls: it is read only before the next save, which adds to
    // that list.
    const auto &call = fakes.fileDialogs->saveCalls.at(0);
    EXPECT_EQ(call.title, "Guardar informe de stock faltante");
    EXPECT_EQ(call.suggestedName, "stock_faltante.csv");
    // The bytes start with the UTF-8 byte order mark and lines end in CRLF. A field holding a
    // semicolon or quotes is quoted with its quotes doubled, a leading "=" gets an apostrophe so
    // that a spreadsheet takes it as text, and nulls become empty fields.
    EXPECT_EQ(call.bytes, QByteArray("\xEF\xBB\xBF"
                                     "producto;marca;rubro;codigo_barras;stock_actual;stock_minimo;faltan\r\n"
                                     "Proteína whey;ENA;Suplementos;7791;0;5;5\r\n"
                                     "\"Barra; \"\"light\"\"\";'=SUM(A1);;;4;4;0\r\n"
                                     "Agua;;;;2;6;4\r\n"));

    fakes.fileDialogs->cancelSave = true;
    clickShown(QStringLiteral("guardarPlanilla"));
    // The cancelled save still reaches the dialog service, so the second call marks when to check
    // that no message was added.
    EXPECT_TRUE(test::waitUntil([&] { return fakes.fileDialogs->saveCalls.size() == 2; }));
    test::processEvents();
    EXPECT_EQ(messages(), QStringList{"Guardado en /tmp/stock_faltante.csv"});

    // No save service: the failure is said, the page stays.
    platform::Services sinDialogos = fakes.services();
    // Only this copy loses its dialogs; the fixture's own fakes keep theirs.
    sinDialogos.fileDialogs.reset();
    platform::setServices(sinDialogos);
    clickShown(QStringLiteral("guardarPlanilla"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("No se pudo guardar: Servicio no disponible: fileDialogs")));
    EXPECT_NE(shown(QStringLiteral("resumen")), nullptr);
}

TEST_F(StockFaltante, EachOpeningAsksForTheReportAnew) {
    service.on("GET", "/articulos/stock-bajo", Answer::json(informeJson()));
    abrirInforme();
    pages()->replaceAll(new QWidget);
    test::processEvents();
    // The page must be gone and the container flushed before the provider can be found disposed; a
    // report still held there could be reused by the second opening.
    container().flush();
    EXPECT_FALSE(container().exists(notificaciones_providers::faltantesProvider));
    abrirInforme();
    // One request for each opening.
    EXPECT_EQ(service.requests("GET", "/articulos/stock-bajo").size(), 2u);
}
