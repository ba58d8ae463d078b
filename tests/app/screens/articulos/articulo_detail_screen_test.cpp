// The article detail: its facts and promotion lines, the picture, the movement history, and
// the stock adjustment with what it reloads.
#include "sent_requests.h"
#include "app/screens/articulos/articulos_pages_fixture.h"

#include "core/widgets/imagen_remota.h"
#include "screens/articulos/ajustar_stock_dialog.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulo_ficha.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/articulos/movimiento_stock_item.h"
#include "screens/articulos/movimientos_historial.h"

#include <QBuffer>
#include <QImage>

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;

namespace articulo_detail_test {

// One movement with every field, and one whose note and user are null, to see that the row leaves
// those parts out.
OJson movimientosJson() {
    return {{"data",
             {{{"id", "m2"}, {"cantidad", -3}, {"motivo", "Ajuste de salida"}, {"nota", "Rotura"},
               {"usuario", {{"name", "Ana"}}}, {"created_at", "2026-12-15T09:07:00"}},
              {{"id", "m1"}, {"cantidad", 40}, {"motivo", "Stock inicial"}, {"nota", nullptr}, {"usuario", nullptr},
               {"created_at", "2026-11-01T08:00:00"}}}}};
}

class ArticuloDetalle : public test::ArticulosPagesFixture {
protected:
    // The article and its history load separately, so both are waited for before a test looks at
    // the page. EXPECT is used because ASSERT cannot appear in a function that returns a value.
    ArticuloDetailScreen *abrirDetalle(const QString &id = QStringLiteral("a1")) {
        auto *page = open(new ArticuloDetailScreen(id));
        EXPECT_TRUE(settledPage(page->pagina()));
        EXPECT_TRUE(test::waitUntil([&] { return !page->historial()->cargando(); }));
        return page;
    }
    // Collects the labels on show in a fixed order and skips the missing ones, so positions shift
    // when a line is absent. The stock is at index 1 as long as the description is shown.
    QStringList lineas() const {
        QStringList out;
        for (const char *n : {"descripcion", "stock", "costo", "venta", "promocion", "marca", "rubro", "codigo"})
            if (auto *l = shown<QLabel>(QString::fromLatin1(n))) out << l->text();
        return out;
    }
    // Both answers are needed before the page opens, since abrirDetalle also waits for the
    // history.
    void responderArticulo(const OJson &articulo) {
        service.on("GET", "/articulos/a1", Answer::json(articulo));
        service.on("GET", "/articulos/a1/movimientos", Answer::json(movimientosJson()));
    }
};

} // namespace articulo_detail_test

using articulo_detail_test::ArticuloDetalle;
using articulo_detail_test::movimientosJson;

TEST_F(ArticuloDetalle, ShowsTheFactsAndTheHistory) {
    OJson a = test::articuloJson("a1", "Agua 500 ml", 37, 5);
    // Prices are in cents: 61050 is shown as $610.50.
    a["precio_costo"] = 61050;
    responderArticulo(a);
    auto *page = abrirDetalle();
    // The list has no promotion line: an article without a promotion shows no empty label in its
    // place.
    EXPECT_EQ(lineas(), (QStringList{"Agua 500 ml", "Stock actual: 37", "Precio de costo: $610.50", "Precio de venta: $1000.00",
                                     "Marca: Villavicencio", "Rubro: Bebidas", "Código de barras: 779a1"}));
    // The quantity carries its sign, and the second line joins date, user and note. The null user
    // and note of "m1" leave only the date, without dangling separators.
    EXPECT_EQ(filas(page->historial()->filas()),
              (QStringList{"-3 · Ajuste de salida | 15/12/2026 09:07 · Ana · Rotura", "+40 · Stock inicial | 01/11/2026 08:00"}));
    const auto flechas = page->historial()->filas();
    EXPECT_EQ(flechas.at(0)->findChild<QLabel *>(QStringLiteral("icono"))->property("sentido"), "salida");
    EXPECT_EQ(flechas.at(1)->findChild<QLabel *>(QStringLiteral("icono"))->property("sentido"), "entrada");
    EXPECT_EQ(shown<QWidget>(QStringLiteral("imagen")), nullptr);
    test::grabToPng(page, "articulo_detalle");
}

// The service's promocion_vigente flag chooses the wording, not a comparison of the dates with
// today; the dates only fill in the text.
TEST_F(ArticuloDetalle, PromotionLines) {
    struct Case {
        const char *name;
        OJson promocional, desde, hasta;
        bool vigente;
        QString linea;
    };
    // In force, the line shows the promotional price, or the sale price when there is none: 85000
    // gives $850.00 and null gives $1000.00. Otherwise a promotional price gives the "programada"
    // line, with a missing start or end left out. With neither there is no line.
    const std::vector<Case> cases = {
        {"in force", 85000, "2026-12-01T00:00:00Z", "2026-12-31T23:59:59Z", true, "Precio promocional vigente: $850.00"},
        {"in force without a promotional price", nullptr, nullptr, nullptr, true, "Precio promocional vigente: $1000.00"},
        {"ended", 80000, "2026-10-01T00:00:00", "2026-11-05T23:59:59", false,
         "Promoción programada: $800.00 desde 01/10/2026 hasta 05/11/2026"},
        {"scheduled, end only", 90000, nullptr, "2027-01-31T23:59:59Z", false, "Promoción programada: $900.00 hasta 31/01/2027"},
        {"none", nullptr, nullptr, nullptr, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OJson a = test::articuloJson("a1", "Agua");
        a["precio_promocional"] = c.promocional;
        a["promocion_desde"] = c.desde;
        a["promocion_hasta"] = c.hasta;
        a["promocion_vigente"] = c.vigente;
        // Going through text and the parser builds the model from JSON, as an answer of the
        // service would, nulls included.
        const ArticuloModel modelo = ArticuloModel::fromJson(Json::parse(a.dump()));
        EXPECT_EQ(ArticuloFicha::promocion(modelo), c.linea);
        // No line means no label to look at, so only the text is checked in that case.
        if (c.linea.isEmpty()) continue;
        ArticuloFicha ficha(modelo);
        auto *linea = ficha.findChild<QLabel *>(QStringLiteral("promocion"));
        ASSERT_NE(linea, nullptr);
        // The style must match the flag in both directions: bold when in force and not bold
        // otherwise.
        EXPECT_EQ(linea->styleSheet().contains(QStringLiteral("font-weight: 700")), c.vigente) << "in force: green and bold";
    }
}

TEST_F(ArticuloDetalle, APictureThatLoadsIsShownOneThatDoesNotLeavesNothing) {
    // A real PNG is encoded in memory, so the picture has to be decoded for the first half to
    // pass.
    QImage png(320, 200, QImage::Format_RGB32);
    png.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    png.save(&buffer, "PNG");
    service.on("GET", "/img/agua.png", Answer::text(200, bytes.toStdString(), "image/png"));
    service.on("GET", "/img/rota.png", Answer::json(404, {{"message", "no"}}));

    OJson a = test::articuloJson("a1", "Agua");
    a["imagen_url"] = (service.baseUrl() + "/img/agua.png").toStdString();
    responderArticulo(a);
    abrirDetalle();
    EXPECT_TRUE(waitShown(QStringLiteral("imagen")));
    // The picture is 200 pixels high and its widget 160: the place on the page does not follow the
    // size of the file.
    EXPECT_EQ(shown<ImagenRemota>(QStringLiteral("imagen"))->height(), 160);
    // The picture is fetched without the session token, even though its address is on the same
    // server as the API here.
    EXPECT_FALSE(service.requests("GET", "/img/agua.png").at(0).hasHeader("authorization"));

    a["imagen_url"] = (service.baseUrl() + "/img/rota.png").toStdString();
    container().invalidate(articulos_controller::articuloDetailProvider("a1"));
    service.on("GET", "/articulos/a1", Answer::json(a));
    EXPECT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/img/rota.png").empty(); }));
    // The request being recorded does not mean its answer was handled, so events run to let the
    // 404 arrive before checking that no picture is shown.
    test::processEvents(10);
    EXPECT_EQ(shown<QWidget>(QStringLiteral("imagen")), nullptr);
}

TEST_F(ArticuloDetalle, HistoryFailureAndEmptyHistoryStayInsideTheirSection) {
    service.on("GET", "/articulos/a1", Answer::json(test::articuloJson("a1", "Agua")));
    // Used in turn: the first load fails and the reload after the invalidation finds an empty
    // history.
    service.on("GET", "/articulos/a1/movimientos",
               std::vector<Answer>{Answer::json(500, {{"message", "x"}}), Answer::json({{"data", OJson::array()}})});
    auto *page = abrirDetalle();
    EXPECT_EQ(page->historial()->mensaje(), "Error al cargar movimientos: Error del servidor (500)");
    // value(1) gives an empty text when the line is missing, so a page without its facts fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(lineas().value(1), "Stock actual: 12") << "the rest of the detail stays";
    // Only the history is invalidated, so its section must recover without the article being
    // loaded again.
    container().invalidate(articulos_controller::articuloMovimientosProvider("a1"));
    EXPECT_TRUE(test::waitUntil([&] { return page->historial()->mensaje() == "Todavía no hay movimientos."; }));
}

// Only a quantity above zero counts as an entry: 0 gets no plus sign and the same "salida" arrow
// as -3.
TEST(MovimientoStockRow, ZeroIsAnUpwardRedArrowWithoutPlusSign) {
    // With no note and no user the subtitle is the date alone. The time is local, so the text
    // "21:04" does not depend on the time zone of the computer.
    MovimientoStockModel m{"m0", 0, "Ajuste", std::nullopt, std::nullopt,
                           QDateTime(QDate(2026, 3, 5), QTime(21, 4), Qt::LocalTime)};
    EXPECT_EQ(MovimientoStockItem::titulo(m), "0 · Ajuste");
    EXPECT_EQ(MovimientoStockItem::subtitulo(m), "05/03/2026 21:04");
    MovimientoStockItem row(m);
    EXPECT_EQ(row.findChild<QLabel *>(QStringLiteral("icono"))->property("sentido"), "salida");
    m.cantidad = 7;
    m.nota = QStringLiteral("Compra");
    EXPECT_EQ(MovimientoStockItem::titulo(m), "+7 · Ajuste");
    EXPECT_EQ(MovimientoStockItem::subtitulo(m), "05/03/2026 21:04 · Compra");
}

// The sign comes from the chosen direction and not from the typed text: 3 with "salida" answers
// -3, while a typed -2 is refused instead of being turned round.
TEST_F(ArticuloDetalle, TheAdjustDialogAnswersOnlyAPositiveQuantityAndAReason) {
    responderArticulo(test::articuloJson("a1", "Agua"));
    auto *page = abrirDetalle();
    struct Case {
        const char *name;
        bool salida;
        QString cantidad, motivo;
        // Empty means that the dialog must refuse the input and stay open, not that it answers
        // with nothing.
        std::optional<AjusteStock> esperado;
    };
    const std::vector<Case> cases = {
        {"out, trailing blank", true, "3", "Rotura ", AjusteStock{-3, "Rotura"}},
        {"in", false, "12", "Compra", AjusteStock{12, "Compra"}},
        {"blanks around", false, " 5 ", "Conteo", AjusteStock{5, "Conteo"}},
        {"zero", false, "0", "x", std::nullopt},
        {"negative", true, "-2", "x", std::nullopt},
        {"letters", false, "abc", "x", std::nullopt},
        {"decimals", false, "1.5", "x", std::nullopt},
        {"blank reason", false, "4", "   ", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The two levels tell three states apart: the outer one is empty until the dialog answers,
        // the inner one is empty when the answer is a cancellation.
        std::optional<std::optional<AjusteStock>> respuesta;
        AjustarStockDialog::abrir(page, [&](std::optional<AjusteStock> a) { respuesta = a; });
        ASSERT_TRUE(waitDialog<AjustarStockDialog>());
        if (c.salida) clickShown(QStringLiteral("salida"));
        typeShown(QStringLiteral("cantidad"), c.cantidad);
        typeShown(QStringLiteral("motivo"), c.motivo);
        clickShown(QStringLiteral("confirmar"));
        test::processEvents();
        if (c.esperado) {
            ASSERT_TRUE(respuesta.has_value());
            EXPECT_EQ(*respuesta, c.esperado);
            continue;
        }
        // A refused confirmation must not call back at all; a cancellation reported here would
        // look like an answer to the page.
        EXPECT_FALSE(respuesta.has_value());
        clickShown(QStringLiteral("cancelar"));
        // The dialog must be gone before the next case, which would otherwise find this one. Its
        // callback also refers to a variable that ends with this round.
        ASSERT_TRUE(waitNoDialog());
        ASSERT_TRUE(respuesta.has_value()) << "cancelling answers";
        EXPECT_FALSE(respuesta->has_value());
    }
}

TEST_F(ArticuloDetalle, AnAdjustmentReloadsTheArticleItsHistoryAndTheList) {
    service.on("GET", "/articulos", Answer::json(test::paginaJson({test::articuloJson("a1", "Agua")})));
    OJson despues = test::articuloJson("a1", "Agua", 9, 3);
    // The first answer is for opening the page and the second for the reload after the adjustment,
    // so the stock can only change on screen if the article is asked for again.
    service.on("GET", "/articulos/a1", std::vector<Answer>{Answer::json(test::articuloJson("a1", "Agua")), Answer::json(despues)});
    service.on("GET", "/articulos/a1/movimientos", Answer::json(movimientosJson()));
    // The first adjustment is accepted and the second refused with 422, both within one visit to
    // the page.
    service.on("POST", "/articulos/a1/ajustar-stock",
               std::vector<Answer>{Answer::json(despues), Answer::json(422, {{"message", "El stock no puede quedar negativo"}})});
    // The detail is opened from the list, so the list has already been loaded once and its reload
    // can be counted.
    auto *lista = open(new ArticulosListScreen);
    ASSERT_TRUE(settledPage(lista->pagina()));
    QTest::mouseClick(lista->pagina()->filas().at(0), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<ArticuloDetailScreen>());
    auto *page = top<ArticuloDetailScreen>();
    ASSERT_TRUE(settledPage(page->pagina()));

    clickShown(QStringLiteral("ajustarStock"));
    ASSERT_TRUE(waitDialog<AjustarStockDialog>());
    clickShown(QStringLiteral("salida"));
    typeShown(QStringLiteral("cantidad"), QStringLiteral("3"));
    typeShown(QStringLiteral("motivo"), QStringLiteral("Rotura "));
    test::grabToPng(dialog<AjustarStockDialog>(), "articulo_ajustar_stock");
    clickShown(QStringLiteral("confirmar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Stock ajustado")));
    // The id in the body is replaced by "*" before comparing, so the text can be checked as a
    // whole. The reason is sent as "nota", trimmed, and the direction is already in the sign of
    // -3.
    EXPECT_EQ(test::conIdComodin(service.requests("POST", "/articulos/a1/ajustar-stock").at(0).body), R"({"id":"*","cantidad":-3,"nota":"Rotura"})");
    // The three reloads are separate requests that may finish in any order, so each is waited for
    // on its own.
    EXPECT_TRUE(test::waitUntil([&] { return lineas().value(1) == "Stock actual: 9"; }));
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/articulos/a1/movimientos").size() == 2; }));
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/articulos").size() == 2; }));

    clickShown(QStringLiteral("ajustarStock"));
    ASSERT_TRUE(waitDialog<AjustarStockDialog>());
    // "salida" is not chosen this time, so the quantity is an entry; the refusal comes from the
    // scripted answer and not from the amount.
    typeShown(QStringLiteral("cantidad"), QStringLiteral("1"));
    typeShown(QStringLiteral("motivo"), QStringLiteral("Conteo"));
    clickShown(QStringLiteral("confirmar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Error al ajustar stock: El stock no puede quedar negativo")));
    // A reload started by mistake would go out asynchronously, so events run before the count is
    // checked.
    test::processEvents();
    // The two requests are the opening and the reload after the first adjustment.
    EXPECT_EQ(service.requests("GET", "/articulos/a1").size(), 2u) << "a failure reloads nothing";
    EXPECT_EQ(lineas().value(1), "Stock actual: 9");
}

TEST_F(ArticuloDetalle, TheEditIconOpensTheFormWithTheArticleShown) {
    responderArticulo(test::articuloJson("a1", "Agua"));
    abrirDetalle();
    clickShown(QStringLiteral("editar"));
    ASSERT_TRUE(waitForTop<ArticuloFormScreen>());
    // Besides the type of the screen, the title and the filled description show that the form was
    // opened to edit this article.
    EXPECT_EQ(top<ArticuloFormScreen>()->titulo(), "Editar artículo");
    EXPECT_EQ(shown<AppTextField>(QStringLiteral("descripcion"))->text(), "Agua");
}
