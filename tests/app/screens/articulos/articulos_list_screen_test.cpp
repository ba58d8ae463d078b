// The article list: its rows and stock chips, who sees the catalogue's actions, the search
// sent on every keystroke with the latest answer winning, and the menu's bulk price change,
// export and import against the scripted service.
#include "sent_requests.h"
#include "app/screens/articulos/articulos_pages_fixture.h"
#include "compuerta_por_turnos.h"

#include "core/navigation/app_scaffold.h"
#include "core/navigation/app_section.h"
#include "core/offline/app_database.h"
#include "core/theme/palette.h"
#include "core/widgets/chip_de_color.h"
#include "core/widgets/floating_action_button.h"
#include "screens/articulos/actualizar_precios_masivo_dialog.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulo_list_item.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/login/login_screen.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;

namespace articulos_list_test {

class ArticulosList : public test::ArticulosPagesFixture {
protected:
    // Returns once the first page of data has settled, so tests can read rows at once. It uses
    // EXPECT because ASSERT can't be used in a function that returns a value.
    ArticulosListScreen *abrirLista() {
        auto *page = open(new ArticulosListScreen);
        EXPECT_TRUE(settledPage(page->pagina()));
        return page;
    }
    // Reads only the rows that exist as widgets. With a long list these are the ones in sight, so
    // the total has to come from lista()->cantidad().
    QStringList filasDe(ArticulosListScreen *page) { return filas(page->pagina()->filas()); }
    // Triggers the action by the value it carries, without opening the menu, so its place and
    // label don't matter. A value that no action carries triggers nothing, and the test then fails
    // at its next wait.
    void elegirDelMenu(ArticulosListScreen *page, const QString &valor) {
        for (QAction *a : page->menu()->actions())
            if (a->data().toString() == valor) a->trigger();
    }
    void elegirCombo(const QString &name, int index) {
        auto *combo = shown<QComboBox>(name);
        ASSERT_NE(combo, nullptr) << name.toStdString();
        combo->setCurrentIndex(index);
    }
};

// Both numbers are optional because an unknown stock is not a stock of 0: the first gives a muted
// chip and the second a red one.
ArticuloModel conStock(std::optional<qint64> stock, std::optional<qint64> minimo) {
    ArticuloModel a;
    a.id = QStringLiteral("a1");
    a.descripcion = QStringLiteral("Agua");
    a.stockActual = stock;
    a.stockMinimo = minimo;
    return a;
}

} // namespace articulos_list_test

using articulos_list_test::ArticulosList;
using articulos_list_test::conStock;

TEST(ArticuloListItemChip, ColourAndTextByStockAndMinimum) {
    struct Case {
        std::optional<qint64> stock, minimo;
        QColor color;
        QString texto;
    };
    // Zero or less is red whatever the minimum, even with a minimum of -5. Above zero, a stock
    // equal to or under its minimum is amber: 3 with a minimum of 3 is amber, with 2 it is green.
    // With no minimum the change comes between 4 and 5. An unknown stock is muted even if a
    // minimum is set.
    const std::vector<Case> cases = {
        {3, std::nullopt, palette::statusAmber, "Stock: 3"},
        {3, 3, palette::statusAmber, "Stock: 3 / mín. 3"},
        {3, 2, palette::statusGreen, "Stock: 3 / mín. 2"},
        {4, std::nullopt, palette::statusAmber, "Stock: 4"},
        {5, std::nullopt, palette::statusGreen, "Stock: 5"},
        {0, std::nullopt, palette::statusRed, "Stock: 0"},
        {0, -5, palette::statusRed, "Stock: 0 / mín. -5"},
        {-2, 0, palette::statusRed, "Stock: -2 / mín. 0"},
        {std::nullopt, std::nullopt, palette::muted, "Stock: -"},
        {std::nullopt, 2, palette::muted, "Stock: - / mín. 2"},
    };
    for (const Case &c : cases) {
        const ArticuloModel a = conStock(c.stock, c.minimo);
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(ArticuloListItem::stockColor(a), c.color);
        EXPECT_EQ(ArticuloListItem::stockTexto(a), c.texto);
        // The chip of a real row is checked against the same values, so the row can't drift away
        // from the static functions.
        ArticuloListItem row(a, {});
        auto *chip = row.findChild<ChipDeColor *>(QStringLiteral("stock"));
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->text(), c.texto);
        EXPECT_EQ(chip->color(), c.color);
    }
}

TEST_F(ArticulosList, RowsShowBrandPriceAndPromotionAndOpenTheirDetail) {
    // The promotion needs the flag as well as the prices: the row then shows the old and the new
    // one, $1000.00 → $850.00, from 100000 and 85000 cents.
    OJson promo = test::articuloJson("a1", "Agua 500 ml", 20, 3);
    promo["precio_promocional"] = 85000;
    promo["precio_vigente"] = 85000;
    promo["promocion_vigente"] = true;
    OJson bajo = test::articuloJson("a2", "Barra de cereal", 2, 5);
    // With no brand the row must drop the separator too and read "$12.50" alone.
    bajo["marca"] = nullptr;
    bajo["precio_venta"] = 1250;
    // A name that looks like markup has to appear letter by letter.
    OJson sinStock = test::articuloJson("a3", "<b>Creatina</b>", 0, 3);
    OJson sinDato = test::articuloJson("a4", "Toalla", nullptr, nullptr);
    service.on("GET", "/articulos", Answer::json(test::paginaJson({promo, bajo, sinStock, sinDato})));
    service.on("GET", "/articulos/a2", Answer::json(bajo));
    service.on("GET", "/articulos/a2/movimientos", Answer::json({{"data", OJson::array()}}));

    auto *page = abrirLista();
    EXPECT_EQ(page->scaffold()->title(), "Artículos");
    EXPECT_EQ(page->scaffold()->section(), AppSection::articulos);
    EXPECT_EQ(filasDe(page), (QStringList{"Agua 500 ml | Villavicencio · $1000.00 → $850.00", "Barra de cereal | $12.50",
                                          "<b>Creatina</b> | Villavicencio · $1000.00", "Toalla | Villavicencio · $1000.00"}));
    const auto rows = page->pagina()->filas();
    const auto subtitulo = [&](int i) { return rows.at(i)->findChild<QLabel *>(QStringLiteral("subtitulo")); };
    EXPECT_TRUE(subtitulo(0)->styleSheet().contains(palette::statusGreen.name())) << "a promotion in force is green";
    EXPECT_TRUE(subtitulo(0)->styleSheet().contains(QStringLiteral("font-weight: 700")));
    EXPECT_FALSE(subtitulo(1)->styleSheet().contains(palette::statusGreen.name()));
    // The text alone can't prove this, as a label returns its raw text in either mode. Under Qt's
    // automatic format the tags would be taken as bold and vanish from the screen.
    EXPECT_EQ(rows.at(2)->findChild<QLabel *>(QStringLiteral("titulo"))->textFormat(), Qt::PlainText);
    test::grabToPng(page, "articulos_lista");

    // Opens the second row and not the first, so a list that opened a fixed article would be
    // caught.
    QTest::mouseClick(rows.at(1), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<ArticuloDetailScreen>());
    EXPECT_EQ(top<ArticuloDetailScreen>()->id(), "a2");
}

TEST_F(ArticulosList, OnlyAUserWhoMayChangeTheCatalogueSeesItsActions) {
    service.on("GET", "/articulos", Answer::json(test::paginaJson({test::articuloJson("a1", "Agua")})));
    service.on("GET", "/articulos/a1", Answer::json(test::articuloJson("a1", "Agua")));
    service.on("GET", "/articulos/a1/movimientos", Answer::json({{"data", OJson::array()}}));
    struct Case {
        const char *name;
        std::optional<UserModel> user;
        bool acciones;
    };
    const std::vector<Case> cases = {
        {"administrator", test::administradorDeArticulos(), true},
        {"with modificar_articulos", test::encargadoDeArticulos(), true},
        {"cashier without it", test::cajeroSinArticulos(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The user is set before the container is reset, so the new container and the page built
        // on it start with this user's permissions.
        usuario = c.user;
        resetContainer();
        settled();
        pages()->replaceAll(new ArticulosListScreen);
        pages()->window()->show();
        auto *list = top<ArticulosListScreen>();
        ASSERT_TRUE(settledPage(list->pagina()));
        test::processEvents();
        EXPECT_EQ(shown(QStringLiteral("menu")) != nullptr, c.acciones);
        EXPECT_EQ(shown(QStringLiteral("nuevo")) != nullptr, c.acciones);
        // Reloading changes nothing in the catalogue, so each of the three users has it.
        EXPECT_NE(shown(QStringLiteral("actualizar")), nullptr);
        if (!c.acciones) {
            // The menu cannot be reached around the hidden button either.
            list->menu()->actions().at(1)->trigger();
            test::processEvents();
            EXPECT_TRUE(fakes.fileDialogs->saveCalls.empty());
            EXPECT_TRUE(service.requests("GET", "/articulos/exportar").empty());
        }

        // The row opens its detail for all three users. Only the buttons there that edit the
        // article or adjust its stock depend on the permission.
        QTest::mouseClick(list->pagina()->filas().at(0), Qt::LeftButton);
        ASSERT_TRUE(waitForTop<ArticuloDetailScreen>());
        ASSERT_TRUE(settledPage(top<ArticuloDetailScreen>()->pagina()));
        test::processEvents();
        EXPECT_EQ(shown(QStringLiteral("editar")) != nullptr, c.acciones);
        EXPECT_EQ(shown(QStringLiteral("ajustarStock")) != nullptr, c.acciones);
    }
}

TEST_F(ArticulosList, EveryKeystrokeSearchesAndTheLatestAnswerWins) {
    test::CompuertaPorTurnos primeraLetra;
    // The handler holds a copy of the gate, and the call to abrir() on the test's own copy is what
    // lets it go on, so the copies act as one.
    service.on("GET", "/articulos", [primeraLetra](const test::RecordedRequest &r) {
        // Compares the whole query, so "search=ab" and "search=abc" are answered at once while the
        // first search is held.
        if (r.query == "search=a") { // the first keystroke's answer arrives last
            primeraLetra.esperar();
            return Answer::json(test::paginaJson({test::articuloJson("viejo", "Respuesta vieja")}));
        }
        if (r.query.empty()) return Answer::json(test::paginaJson({test::articuloJson("todos", "Todos")}));
        return Answer::json(test::paginaJson({test::articuloJson("nuevo", "Respuesta de " + r.query)}));
    });
    auto *page = abrirLista();
    EXPECT_EQ(filasDe(page).value(0), "Todos | Villavicencio · $1000.00");
    auto *buscar = shown<QLineEdit>(QStringLiteral("buscar"));
    ASSERT_NE(buscar, nullptr);
    EXPECT_EQ(buscar->placeholderText(), "Buscar por descripción o código...");
    for (const char letra : {'a', 'b', 'c'}) { // a person's keystrokes come on separate turns
        QTest::keyClick(buscar, letra);
        // Turns the event loop between letters so that each one starts its own search. Typed in
        // one go, they might not leave three requests.
        test::processEvents(1);
    }
    // Four requests are expected: the first load, with no query, and one for each letter.
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/articulos").size() >= 4; }));
    std::vector<std::string> queries;
    for (const auto &r : service.requests("GET", "/articulos")) queries.push_back(r.query);
    // One search per keystroke; parallel connections may reach the service in any order.
    EXPECT_THAT(queries, testing::UnorderedElementsAre("", "search=a", "search=ab", "search=abc"));
    // The newest answer is shown while the first is still held, so the list doesn't wait for its
    // turn.
    EXPECT_TRUE(test::waitUntil([&] { return filasDe(page).value(0).startsWith("Respuesta de search=abc"); }));
    // The late answer to "a" arrives and changes nothing.
    primeraLetra.abrir();
    // The condition never holds, so this simply runs the event loop for 600 ms. That something
    // doesn't happen can only be checked by giving it time to happen.
    test::waitUntil([] { return false; }, 600ms);
    EXPECT_EQ(filasDe(page), QStringList{"Respuesta de search=abc | Villavicencio · $1000.00"});

    // The text is kept for the next visit, which shows it in the box.
    pages()->replaceAll(new ArticulosListScreen);
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("buscar"))->text(), "abc");
}

TEST_F(ArticulosList, ThousandsOfLocalArticlesShowAScreenfulAndEveryOneIsReachedByScrollOrSearch) {
    auto db = container().read(sync_providers::appDatabaseProvider);
    std::vector<LocalArticulosCompanion> locales;
    for (int i = 0; i < 3000; ++i) {
        // Five digits with leading zeros make the text order match the numeric order, so the last
        // row is known to be 02999. They also leave 2998 matching a single article in the search
        // below.
        const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        locales.push_back(LocalArticulosCompanion::insert(
            {.id = "art-" + n, .codigoBarras = "779" + n, .descripcion = "Agua " + n, .precioCosto = 600, .precioVenta = 1250,
             .stockActual = i % 9}));
    }
    // Inserts the 3000 rows as one batch and waits for it to end before the page reads them.
    test::runSync(db->batch([&](db::Batch &b) { b.insertAll(db->localArticulos, locales); }));
    // Stopped before the page opens, so that its very first load already falls back on the local
    // articles.
    service.stop(); // no answer: every local match is listed

    auto *page = abrirLista();
    const auto primeras = filasDe(page);
    // The list knows of all 3000 articles while fewer than 20 have a widget. Both checks are
    // needed: the first shows that nothing is cut off, the second that the rows are made as
    // needed.
    EXPECT_EQ(page->pagina()->lista()->cantidad(), 3000);
    ASSERT_FALSE(primeras.isEmpty());
    EXPECT_LT(primeras.size(), 20) << "only the rows in sight are made";
    EXPECT_TRUE(primeras.first().startsWith("Agua ")) << primeras.first().toStdString();
    test::grabToPng(page, "articulos_lista_local");

    // The last article is reached by scrolling, with its chip, and opens its detail.
    QScrollBar *barra = page->pagina()->areaDeDatos()->verticalScrollBar();
    barra->setValue(barra->maximum());
    // The rows for the new position are made while the event loop turns, so filas() has to be read
    // again after this.
    test::processEvents();
    const auto rows = page->pagina()->filas();
    ASSERT_FALSE(rows.empty());
    auto *ultima = static_cast<ArticuloListItem *>(rows.back());
    EXPECT_EQ(filas({ultima}), QStringList{"Agua 02999 | $12.50"});
    // The stock was stored as i % 9, and 2999 % 9 is 2. No minimum was stored, so the chip has no
    // "mín." part.
    EXPECT_EQ(ultima->findChild<ChipDeColor *>(QStringLiteral("stock"))->text(), "Stock: 2");
    EXPECT_LT(rows.size(), 20u);
    test::grabToPng(page, "articulos_lista_local_final");
    QTest::mouseClick(ultima, Qt::LeftButton);
    ASSERT_TRUE(waitForTop<ArticuloDetailScreen>());
    EXPECT_EQ(top<ArticuloDetailScreen>()->id(), "art-02999");
    // Goes back to the same list page, so page and barra are still the objects used above and the
    // scroll bar is still at the end. The search below starts from there.
    pages()->pop();

    // A keystroke narrows the 3000 to the one match, shown at the top.
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("buscar")), QStringLiteral("2998"));
    ASSERT_TRUE(test::waitUntil([&] { return page->pagina()->lista()->cantidad() == 1; }));
    // Read straight after the count changes, with no event loop turn in between, so a list that
    // made its row only later would fail here.
    EXPECT_EQ(filasDe(page), QStringList{"Agua 02998 | $12.50"}) << "made at once, before the scroll range shrinks";
    EXPECT_TRUE(test::waitUntil([&] { return barra->value() == 0; }));
}

TEST_F(ArticulosList, EmptyAndFailedSearchesSayWhy) {
    // The first load gets the empty page and the refresh gets the failure. For a 500 the page
    // shows its own text and not the service's "Falla".
    service.on("GET", "/articulos", std::vector<Answer>{Answer::json(test::paginaJson({})),
                                                        Answer::json(500, {{"message", "Falla"}})});
    auto *page = abrirLista();
    EXPECT_EQ(page->pagina()->mensaje(), "No se encontraron artículos");
    pressRefresh();
    EXPECT_TRUE(test::waitUntil([&] { return page->pagina()->mensaje() == "Error: Error del servidor (500)"; }));
}

TEST_F(ArticulosList, SigningOutReplacesTheListWithTheSignInPage) {
    service.on("GET", "/articulos", Answer::json(test::paginaJson({})));
    abrirLista();
    // A state with no user in it is what signing out looks like to the pages.
    controller()->setState(test::AuthState::data(std::nullopt));
    EXPECT_TRUE(waitForTop<LoginScreen>());
    // A depth of 1 means the list is gone from the stack, so nobody can go back to it from the
    // sign-in page.
    EXPECT_EQ(pages()->depth(), 1);
}

TEST(PreciosMasivosValor, WholeNonZeroValuesOnlyAndAmountsInCents) {
    using D = ActualizarPreciosMasivoDialog;
    // A percentage stays as typed and an amount is multiplied by 100, so -50 pesos are -5000
    // cents. The limit is on the product: 92233720368547758 × 100 is 9223372036854775800, just
    // within qint64, and one peso more is beyond it. The same text is fine as a percentage, which
    // isn't multiplied. Decimals are refused with a point or a comma, even for amounts.
    const std::vector<std::tuple<QString, QString, std::optional<qint64>>> cases = {
        {"10", "porcentaje", 10},        {"-10", "porcentaje", -10},  {" +7 ", "porcentaje", 7},
        {"-50", "monto", -5000},         {"0", "porcentaje", std::nullopt}, {"2.5", "porcentaje", std::nullopt},
        {"2,5", "monto", std::nullopt},  {"", "monto", std::nullopt}, {"abc", "porcentaje", std::nullopt},
        {"92233720368547758", "monto", 9223372036854775800}, {"92233720368547759", "monto", std::nullopt}, // cents beyond qint64
        {"92233720368547758", "porcentaje", 92233720368547758},
    };
    for (const auto &[texto, tipo, valor] : cases) EXPECT_EQ(D::leerValor(texto, tipo), valor) << texto.toStdString() << " " << tipo.toStdString();
}

TEST_F(ArticulosList, TheBulkDialogAnswersWhatWasChosen) {
    service.on("GET", "/articulos", Answer::json(test::paginaJson({})));
    struct Case {
        const char *name;
        QString marca, rubro;
        int campo, tipo;
        QString valor;
        std::optional<PreciosMasivos> esperado;
    };
    // Index 0 is the sale price and the percentage, index 1 the cost and the amount. A blank brand
    // or category, spaces included, means no filter and comes back as no value, while " Gentech "
    // comes back trimmed.
    const std::vector<Case> cases = {
        {"whole catalogue, 10 %", "", " ", 0, 0, "10", PreciosMasivos{"precio_venta", std::nullopt, std::nullopt, "porcentaje", 10}},
        {"one brand, cost, -50 pesos", " Gentech ", "", 1, 1, "-50", PreciosMasivos{"precio_costo", "Gentech", std::nullopt, "monto", -5000}},
        {"brand and category", "ENA", "Suplementos", 0, 0, "-10", PreciosMasivos{"precio_venta", "ENA", "Suplementos", "porcentaje", -10}},
        {"zero", "", "", 0, 0, "0", std::nullopt},
        {"decimals", "", "", 0, 0, "2.5", std::nullopt},
    };
    auto *page = abrirLista();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The outer optional tells whether the dialog has answered, the inner one whether it
        // brought a change or was cancelled. The callback writes here by reference, so each case
        // must get its answer before this variable goes out of scope.
        std::optional<std::optional<PreciosMasivos>> respuesta;
        ActualizarPreciosMasivoDialog::abrir(page, [&](std::optional<PreciosMasivos> p) { respuesta = p; });
        ASSERT_TRUE(waitDialog<ActualizarPreciosMasivoDialog>());
        auto *d = dialog<ActualizarPreciosMasivoDialog>();
        ASSERT_NE(d->focusWidget(), nullptr);
        // The focus is on the line edit inside the field, so the name to compare is its parent's.
        EXPECT_EQ(d->focusWidget()->parentWidget()->objectName(), "valor");
        typeShown(QStringLiteral("marca"), c.marca);
        typeShown(QStringLiteral("rubro"), c.rubro);
        elegirCombo(QStringLiteral("campo"), c.campo);
        elegirCombo(QStringLiteral("tipo"), c.tipo);
        typeShown(QStringLiteral("valor"), c.valor);
        clickShown(QStringLiteral("aplicar"));
        test::processEvents();
        // A valid value answers at once. A refused one leaves the dialog open and silent, and the
        // case then closes it with the cancel button, which must answer too.
        if (c.esperado) {
            ASSERT_TRUE(respuesta.has_value());
            EXPECT_EQ(*respuesta, c.esperado);
            continue;
        }
        EXPECT_FALSE(respuesta.has_value()) << "the dialog stays open";
        EXPECT_TRUE(d->isVisible());
        clickShown(QStringLiteral("cancelar"));
        ASSERT_TRUE(waitNoDialog());
        ASSERT_TRUE(respuesta.has_value()) << "cancelling answers";
        EXPECT_FALSE(respuesta->has_value());
    }
}

TEST_F(ArticulosList, TheBulkChangeIsSentAndTheListReloaded) {
    service.on("GET", "/articulos", Answer::json(test::paginaJson({test::articuloJson("a1", "Agua")})));
    // Zero updated articles is still a success: it has its message and reloads the list like any
    // other.
    service.on("POST", "/articulos/actualizar-precios-masivo",
               std::vector<Answer>{Answer::json({{"actualizados", 0}}),
                                   Answer::json(422, {{"message", "El valor no es válido."}, {"errors", {{"valor", {"x"}}}}})});
    auto *page = abrirLista();
    elegirDelMenu(page, QStringLiteral("precios"));
    ASSERT_TRUE(waitDialog<ActualizarPreciosMasivoDialog>());
    test::grabToPng(dialog<ActualizarPreciosMasivoDialog>(), "articulos_precios_masivo");
    typeShown(QStringLiteral("valor"), QStringLiteral("10"));
    clickShown(QStringLiteral("aplicar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("0 artículos actualizados")));
    // The id in the body is masked as "*", so the comparison pins the other fields and their
    // order. Blank filters are sent as nulls.
    EXPECT_EQ(test::conIdComodin(service.requests("POST", "/articulos/actualizar-precios-masivo").at(0).body),
              R"({"id":"*","marca":null,"rubro":null,"campo":"precio_venta","tipo":"porcentaje","valor":10})");
    // One request from opening the list and one from the reload.
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/articulos").size() == 2; }));

    elegirDelMenu(page, QStringLiteral("precios"));
    ASSERT_TRUE(waitDialog<ActualizarPreciosMasivoDialog>());
    typeShown(QStringLiteral("valor"), QStringLiteral("5"));
    clickShown(QStringLiteral("aplicar"));
    // For a 422 the service's own message reaches the user, unlike a 500, which shows the status
    // only.
    ASSERT_TRUE(waitForMessage(QStringLiteral("No se pudo actualizar: El valor no es válido.")));
    test::processEvents();
    EXPECT_EQ(service.requests("GET", "/articulos").size(), 2u) << "a failure reloads nothing";
}

TEST_F(ArticulosList, ExportSavesTheDownloadedBytesWhereTheUserChooses) {
    service.on("GET", "/articulos", Answer::json(test::paginaJson({})));
    // The text is split in two because a hex escape takes in every hex digit that follows, and the
    // "c" of codigo is one. The leading mark and the \r\n line ends are there to show that the
    // bytes are saved unchanged.
    const std::string csv = "\xEF\xBB\xBF" "codigo_barras;descripcion\r\n779;Agua\r\n";
    service.on("GET", "/articulos/exportar",
               std::vector<Answer>{Answer::text(200, csv, "text/csv"), Answer::text(200, csv, "text/csv"),
                                   Answer::json(500, {{"message", "x"}})});
    auto *page = abrirLista();
    elegirDelMenu(page, QStringLiteral("exportar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Guardado en /tmp/articulos.csv")));
    ASSERT_EQ(fakes.fileDialogs->saveCalls.size(), 1u);
    // A reference into the list of calls, read in full before the next export adds another entry,
    // which could move it.
    const auto &call = fakes.fileDialogs->saveCalls.at(0);
    EXPECT_EQ(call.title, "Guardar catálogo");
    EXPECT_EQ(call.suggestedName, "articulos.csv");
    EXPECT_EQ(call.bytes, QByteArray::fromStdString(csv));

    // Cancelled after the download: nothing is said.
    fakes.fileDialogs->cancelSave = true;
    elegirDelMenu(page, QStringLiteral("exportar"));
    // Waits for the page to be idle as well as for the second dialog: right after the dialog a
    // message could still be on its way, and the next check would pass too early.
    EXPECT_TRUE(test::waitUntil([&] { return fakes.fileDialogs->saveCalls.size() == 2 && !page->ocupada(); }));
    EXPECT_EQ(messages(), QStringList{"Guardado en /tmp/articulos.csv"});

    elegirDelMenu(page, QStringLiteral("exportar"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("No se pudo exportar: Error del servidor (500)")));
    // The file is downloaded before the user is asked where to save it, so a failed download must
    // leave the number of dialogs at 2.
    EXPECT_EQ(fakes.fileDialogs->saveCalls.size(), 2u) << "no dialog without a download";
}

TEST_F(ArticulosList, ImportSendsTheChosenFileAndTellsWhatChanged) {
    service.on("GET", "/articulos", Answer::json(test::paginaJson({})));
    service.on("POST", "/articulos/importar",
               std::vector<Answer>{Answer::json({{"actualizados", 5}, {"no_encontrados", {"111", "222", "333"}}}),
                                   Answer::json({{"actualizados", 5}, {"no_encontrados", OJson::array()}}),
                                   Answer::json(422, {{"message", "Elegí un archivo CSV."}})});
    auto *page = abrirLista();
    const QByteArray bytes("codigo_barras;descripcion\r\n111;x\r\n");
    // One file for each of the three imports below. Every import takes the next entry of the
    // queue.
    for (int i = 0; i < 3; ++i) fakes.fileDialogs->nextOpen.push_back(platform::PickedFile{"precios.csv", bytes});

    elegirDelMenu(page, QStringLiteral("importar"));
    // The codes that weren't found are counted and listed. When there are none, as in the second
    // answer, the message is the shorter one about updated articles.
    ASSERT_TRUE(waitForMessage(QStringLiteral("5 actualizados · 3 no encontrados: 111, 222, 333")));
    EXPECT_EQ(fakes.fileDialogs->openCalls.at(0).second, QStringList{"csv"});
    // The file travels as a single part named "archivo", with its own name and its bytes
    // unchanged, line ends included.
    const auto sent = service.requests("POST", "/articulos/importar").at(0);
    ASSERT_EQ(sent.parts.size(), 1u);
    EXPECT_EQ(sent.parts.at(0).name, "archivo");
    EXPECT_EQ(sent.parts.at(0).filename, "precios.csv");
    EXPECT_EQ(sent.parts.at(0).content, bytes.toStdString());
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/articulos").size() == 2; }));

    elegirDelMenu(page, QStringLiteral("importar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("5 artículos actualizados")));
    elegirDelMenu(page, QStringLiteral("importar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("No se pudo importar: Elegí un archivo CSV.")));

    // No file chosen, or an empty one: nothing is sent or said.
    fakes.fileDialogs->nextOpen.push_back(std::nullopt);
    fakes.fileDialogs->nextOpen.push_back(platform::PickedFile{"vacio.csv", QByteArray()});
    elegirDelMenu(page, QStringLiteral("importar"));
    // This import ends without a message to wait for, so the page becoming idle is the sign that
    // it is over and the next can start.
    EXPECT_TRUE(test::waitUntil([&] { return !page->ocupada(); }));
    elegirDelMenu(page, QStringLiteral("importar"));
    // Five dialogs, three with a file and these two, against three requests in total.
    EXPECT_TRUE(test::waitUntil([&] { return fakes.fileDialogs->openCalls.size() == 5 && !page->ocupada(); }));
    EXPECT_EQ(service.requests("POST", "/articulos/importar").size(), 3u);
}

TEST_F(ArticulosList, AFileOverTheSizeLimitIsRefusedWithAMessageAndNotSent) {
    service.on("GET", "/articulos", Answer::json(test::paginaJson({})));
    // The service would accept the file, so finding no request proves that the page refused it
    // before sending.
    service.on("POST", "/articulos/importar", Answer::json({{"actualizados", 1}, {"no_encontrados", OJson::array()}}));
    auto *page = abrirLista();
    fakes.fileDialogs->nextOpen.push_back(
        platform::PickedFile{"enorme.csv", QByteArray(platform::kMaxPickedFileBytes + 1, 'x')});
    elegirDelMenu(page, QStringLiteral("importar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("No se pudo importar: ") + platform::pickedFileTooLarge));
    EXPECT_TRUE(service.requests("POST", "/articulos/importar").empty());
}

TEST_F(ArticulosList, TheFloatingButtonNeverCoversARowOrItsStockChipAtEachWindowSize) {
    OJson filas = OJson::array();
    // The stock equals the row number, so a chip's text tells which row is covered, and the last
    // one reads "Stock: 20 / mín. 3".
    for (int i = 1; i <= 20; ++i) filas.push_back(test::articuloJson("a" + std::to_string(i), "Artículo " + std::to_string(i), i, 3));
    service.on("GET", "/articulos", Answer::json(test::paginaJson(filas)));
    auto *page = abrirLista();
    // Whatever part of a row is in sight lies clear of the button, with its stock chip.
    const auto tapadas = [&] {
        QWidget *boton = shown(QStringLiteral("nuevo"));
        EXPECT_NE(boton, nullptr);
        QWidget *vista = page->pagina()->areaDeDatos()->viewport();
        const QRect enVista(vista->mapTo(page, QPoint(0, 0)), vista->size());
        const QRect fab(boton->mapTo(page, QPoint(0, 0)), boton->size());
        QStringList out;
        for (QWidget *fila : page->pagina()->filas()) {
            // Cuts each row down to what the viewport shows. A row scrolled out of sight is left
            // with an empty rectangle, which intersects nothing, so it can't raise a false alarm.
            const QRect r = QRect(fila->mapTo(page, QPoint(0, 0)), fila->size()) & enVista;
            if (r.intersects(fab)) out << fila->findChild<ChipDeColor *>(QStringLiteral("stock"))->text();
        }
        return out;
    };
    for (const QSize tamano : {QSize(1280, 800), QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(tamano.width());
        nav->resize(tamano);
        // Gives the resized window several turns to lay itself out before positions are read.
        test::processEvents(5);
        QScrollBar *barra = page->pagina()->areaDeDatos()->verticalScrollBar();
        // The previous size left the list scrolled to the end, so it goes back to the top first.
        barra->setValue(0);
        test::processEvents();
        // Without rows the next check would pass for nothing, so a few must be there.
        ASSERT_GE(page->pagina()->filas().size(), 4u);
        EXPECT_EQ(tapadas(), QStringList()) << "the first screenful";
        test::grabToPng(nav.get(), QStringLiteral("articulos_%1x%2").arg(tamano.width()).arg(tamano.height()));
        // The maximum is read after the resize, as the scroll range depends on the window's
        // height.
        barra->setValue(barra->maximum());
        test::processEvents();
        EXPECT_EQ(tapadas(), QStringList()) << "scrolled to the end";
        // Shows that the clear space wasn't gained by losing the last row: at the end of the
        // scroll it is still among those made.
        EXPECT_EQ(page->pagina()->filas().back()->findChild<ChipDeColor *>(QStringLiteral("stock"))->text(),
                  "Stock: 20 / mín. 3")
            << "the last row is in sight";
    }
}
