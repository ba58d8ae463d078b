// The article form: the body rules, creating and editing against the scripted service, the
// barcode lookup's outcomes, the VAT drop-down, the promotion dates and refused amounts.
#include "app/screens/articulos/articulos_pages_fixture.h"

#include "core/widgets/campo_monto.h"
#include "providers/arca_providers.h"
#include "screens/articulos/articulo_form_cuerpo.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/articulos_list_screen.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QApplication>

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;
using articulo_form::Campo;
using articulo_form::Entrada;
using articulo_form::Rechazo;

namespace articulo_form_test {

// Gives the table below an input that passes each check. The spaces around the description are
// deliberate: an expected body that reads "Agua 500 ml" also proves the trimming.
Entrada entradaValida() {
    Entrada e;
    e.descripcion = QStringLiteral("  Agua 500 ml ");
    e.precioCosto = QStringLiteral("600");
    e.precioVenta = QStringLiteral("1000");
    // This stores a blank text, which is not the same as no value. Blank stands for a new article
    // whose initial stock was left empty, and reset(), used by one case below, for the form that
    // has no such field. Both leave stock_inicial out of the body.
    e.stockInicial = QString();
    return e;
}

// Turns either outcome of cuerpo() into one string, so a case can expect a body or a refusal
// through the same comparison. As dump() writes the keys in the order they were added, the
// expected strings pin the key order as well as the values.
std::string cuerpoDe(const Entrada &e) {
    const auto r = articulo_form::cuerpo(e);
    if (const auto *rechazo = std::get_if<Rechazo>(&r)) return "rechazo: " + rechazo->mensaje.toStdString();
    return std::get<OrderedJson>(r).dump();
}

// The default answers make the business a registered VAT payer with an empty article list, so the
// rate drop-down is on show unless a test scripts /arca/estado again. Tests add their own routes
// after SetUp().
class ArticuloForm : public test::ArticulosPagesFixture {
protected:
    void SetUp() override {
        test::ArticulosPagesFixture::SetUp();
        service.on("GET", "/arca/estado", Answer::json({{"activo", true}, {"condicion_iva", "responsable_inscripto"}}));
        service.on("GET", "/articulos", Answer::json(test::paginaJson({})));
    }
    // The form lays itself out by the VAT status, so this waits until that request has ended and
    // then turns the event loop once more for the page to redraw. Without the wait a test could
    // look for the rate drop-down before it appears.
    ArticuloFormScreen *abrirForm(std::optional<ArticuloModel> a = std::nullopt) {
        auto *page = open(new ArticuloFormScreen(std::move(a)));
        test::waitUntil([&] { return !container().read(arca_providers::arcaEstadoProvider).isLoading(); });
        test::processEvents();
        return page;
    }
    QString texto(const QString &campo) const { return shown<AppTextField>(campo)->text(); }
    // True once the page on top is of another type. It can only succeed with some other page
    // underneath, which is why tests that save open the list, a detail or a bare QWidget before
    // the form.
    bool formaCerrada() { return test::waitUntil([&] { return top<ArticuloFormScreen>() == nullptr; }); }
    // Picks `dia` in the date picker opened by the button of that name.
    void elegirDia(const QString &boton, QDate dia) {
        clickShown(boton);
        QDialog *picker = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            // Keeps only a visible dialog, since one closed earlier may still be among the
            // children under the same name.
            for (QDialog *d : pages()->top()->findChildren<QDialog *>(QStringLiteral("datePicker")))
                if (d->isVisible()) picker = d;
            return picker != nullptr;
        }));
        picker->findChild<QCalendarWidget *>(QStringLiteral("calendario"))->setSelectedDate(dia);
        picker->accept();
        test::processEvents();
    }
};

// Goes through JSON text and fromJson(), so the form receives what it would get from the service.
// Prices are in cents: 61050 is 610.50. There is no promocion_hasta, so the two date buttons can
// be told apart.
ArticuloModel articuloDeEdicion() {
    OJson a = test::articuloJson("a1", "Agua 500 ml", 12, 3);
    a["precio_costo"] = 61050;
    a["precio_venta"] = 125000;
    a["precio_promocional"] = 99999;
    // Midnight in UTC is the telling case for the day: shifted to a zone behind UTC it would
    // become 30/11/2026. The edit test expects 01/12/2026 on the button and 2026-12-01 in the
    // body.
    a["promocion_desde"] = "2026-12-01T00:00:00Z";
    // A rate the drop-down doesn't offer, to show that saving doesn't swap it for the one
    // displayed.
    a["alicuota_iva"] = 19;
    return ArticuloModel::fromJson(Json::parse(a.dump()));
}

} // namespace articulo_form_test

using articulo_form_test::ArticuloForm;
using articulo_form_test::articuloDeEdicion;
using articulo_form_test::cuerpoDe;
using articulo_form_test::entradaValida;

TEST(ArticuloFormCuerpo, Rules) {
    struct Case {
        const char *name;
        std::function<void(Entrada &)> change;
        std::string body;
    };
    // The prices typed as 600 and 1000 become 60000 and 100000 cents. Promotion, dates and minimum
    // stock go as explicit nulls when empty, while blank texts such as the brand, and a blank
    // initial stock, are left out altogether.
    const std::string base = R"({"descripcion":"Agua 500 ml","precio_costo":60000,"precio_venta":100000,)"
                             R"("precio_promocional":null,"promocion_desde":null,"promocion_hasta":null,)"
                             R"("stock_minimo":null,"alicuota_iva":21.0})";
    // The promotion must be strictly lower than the sale price once both are in cents: 10000
    // against 10000 is refused, 9999 passes. A blank sale price counts as 0, so a promotion of 1
    // is refused too. Prices and stocks treat bad text differently: an unreadable price stops the
    // save, whereas "abc" as initial stock is sent as 0 and as minimum stock becomes null.
    const std::vector<Case> cases = {
        {"plain", [](Entrada &) {}, base},
        {"blank description", [](Entrada &e) { e.descripcion = QStringLiteral("   "); }, "rechazo: La descripción es obligatoria"},
        {"sale 100, promo 100", [](Entrada &e) { e.precioVenta = "100"; e.precioPromocional = "100"; },
         "rechazo: El precio promocional debe ser menor al precio de venta"},
        {"sale 100, promo 99,99", [](Entrada &e) { e.precioVenta = "100"; e.precioPromocional = "99,99"; },
         R"({"descripcion":"Agua 500 ml","precio_costo":60000,"precio_venta":10000,"precio_promocional":9999,)"
         R"("promocion_desde":null,"promocion_hasta":null,"stock_minimo":null,"alicuota_iva":21.0})"},
        {"blank sale with promo", [](Entrada &e) { e.precioVenta = " "; e.precioPromocional = "1"; },
         "rechazo: El precio promocional debe ser menor al precio de venta"},
        {"blank prices count as 0", [](Entrada &e) { e.precioCosto = ""; e.precioVenta = ""; },
         R"({"descripcion":"Agua 500 ml","precio_costo":0,"precio_venta":0,"precio_promocional":null,)"
         R"("promocion_desde":null,"promocion_hasta":null,"stock_minimo":null,"alicuota_iva":21.0})"},
        {"unreadable sale", [](Entrada &e) { e.precioVenta = "abc"; }, "rechazo: Ingresá un importe válido"},
        {"thousands point", [](Entrada &e) { e.precioCosto = "1.500,50"; }, "rechazo: Ingresá un importe válido"},
        {"overflowing cents", [](Entrada &e) { e.precioVenta = "99999999999999999999"; }, "rechazo: Ingresá un importe válido"},
        {"unreadable promo", [](Entrada &e) { e.precioPromocional = "x"; }, "rechazo: Ingresá un importe válido"},
        {"texts trimmed, blanks left out",
         [](Entrada &e) { e.codigoBarras = " 779 "; e.marca = "  "; e.rubro = "Bebidas"; e.imagenUrl = "https://x/a.png"; },
         R"({"descripcion":"Agua 500 ml","codigo_barras":"779","rubro":"Bebidas","imagen_url":"https://x/a.png",)"
         R"("precio_costo":60000,"precio_venta":100000,"precio_promocional":null,"promocion_desde":null,)"
         R"("promocion_hasta":null,"stock_minimo":null,"alicuota_iva":21.0})"},
        {"stock texts", [](Entrada &e) { e.stockInicial = "abc"; e.stockMinimo = " 4 "; },
         R"({"descripcion":"Agua 500 ml","precio_costo":60000,"precio_venta":100000,"precio_promocional":null,)"
         R"("promocion_desde":null,"promocion_hasta":null,"stock_inicial":0,"stock_minimo":4,"alicuota_iva":21.0})"},
        {"initial stock when editing is never sent", [](Entrada &e) { e.stockInicial.reset(); e.stockMinimo = "abc"; }, base},
        {"dates and VAT",
         [](Entrada &e) {
             // The two dates use different time specs on purpose, as each must be sent as its own
             // calendar day without conversion. At three hours behind UTC, 23:59 on 31 March would
             // turn into 1 April if it were converted.
             e.promocionDesde = QDateTime(QDate(2026, 3, 5), QTime(0, 0), Qt::UTC);
             e.promocionHasta = QDateTime(QDate(2026, 3, 31), QTime(23, 59), Qt::LocalTime);
             e.alicuotaIva = 10.5;
         },
         R"({"descripcion":"Agua 500 ml","precio_costo":60000,"precio_venta":100000,"precio_promocional":null,)"
         R"("promocion_desde":"2026-03-05","promocion_hasta":"2026-03-31","stock_minimo":null,"alicuota_iva":10.5})"},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh input, so one case's change can't leak into the next.
        Entrada e = entradaValida();
        c.change(e);
        EXPECT_EQ(cuerpoDe(e), c.body) << c.name;
    }
    // With both prices unreadable only one refusal comes back, and it names the cost: the prices
    // are checked in that order. The table compares messages alone and couldn't tell the two
    // fields apart.
    Entrada e = entradaValida();
    e.precioCosto = "x";
    e.precioVenta = "y";
    EXPECT_EQ(std::get<Rechazo>(articulo_form::cuerpo(e)), (Rechazo{Campo::precioCosto, articulo_form::kImporteInvalido, true}));
    // Labels use a decimal comma and drop a decimal part of zero: 10.5 gives "10,5 %", but 21
    // gives "21 %" and not "21,0 %".
    EXPECT_EQ(ArticuloFormScreen::etiquetaIva(10.5), "10,5 %");
    EXPECT_EQ(ArticuloFormScreen::etiquetaIva(21), "21 %");
    EXPECT_EQ(ArticuloFormScreen::etiquetaIva(2.5), "2,5 %");
    EXPECT_EQ(ArticuloFormScreen::etiquetaIva(0), "0 %");
}

TEST_F(ArticuloForm, CreatesAnArticleAndClosesWithTheListReloaded) {
    service.on("POST", "/articulos", Answer::json(201, test::articuloJson("nuevo", "Agua")));
    // The list goes under the form first, so that closing the form has a page to return to and the
    // reload has somewhere to happen.
    ASSERT_TRUE(settledPage(open(new ArticulosListScreen)->pagina()));
    auto *page = abrirForm();
    EXPECT_EQ(page->titulo(), "Nuevo artículo");
    EXPECT_NE(shown(QStringLiteral("stockInicial")), nullptr);
    ASSERT_NE(shown(QStringLiteral("escanearConCelular")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("escanearConCelular"))->toolTip(), "Escanear con el celular");
    EXPECT_NE(shown(QStringLiteral("iva")), nullptr);
    test::grabToPng(page, "articulo_form_nuevo");
    // Grabs the widget inside the scroll area, which takes in the whole form and not just the part
    // in view.
    test::grabToPng(page->findChild<QScrollArea *>()->widget(), "articulo_form_nuevo_completo");

    // Nothing is sent without a description.
    clickShown(QStringLiteral("guardar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("La descripción es obligatoria")));
    // An unreadable price is refused under its field.
    typeShown(QStringLiteral("descripcion"), QStringLiteral("Agua"));
    typeShown(QStringLiteral("precioVenta"), QStringLiteral("1.000,50"));
    clickShown(QStringLiteral("guardar"));
    test::processEvents();
    EXPECT_EQ(shown<CampoMonto>(QStringLiteral("precioVenta"))->errorText(), "Ingresá un importe válido");
    // Covers both refusals above: neither the missing description nor the unreadable price let a
    // request out.
    EXPECT_TRUE(service.requests("POST", "/articulos").empty());

    // A single decimal digit means tenths, so 1000,5 is sent as 100050 cents. The typed text
    // replaces the refused one, and this time the save goes through.
    typeShown(QStringLiteral("precioVenta"), QStringLiteral("1000,5"));
    typeShown(QStringLiteral("stockInicial"), QStringLiteral("24"));
    typeShown(QStringLiteral("stockMinimo"), QStringLiteral("6"));
    auto *iva = shown<QComboBox>(QStringLiteral("alicuotaIva"));
    iva->setCurrentIndex(1);
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test emits it itself. Index 1 is the 10.5 rate found in the body below.
    emit iva->activated(1);
    // Counted just before saving because the list has already loaded at least once. Any request
    // beyond this number comes from the save.
    const auto antes = service.requests("GET", "/articulos").size();
    clickShown(QStringLiteral("guardar"));
    ASSERT_TRUE(formaCerrada());
    // The cost was never typed and goes as 0, and the blank promotion as null. The initial stock
    // is there because the article is new.
    EXPECT_EQ(service.requests("POST", "/articulos").at(0).body,
              R"({"descripcion":"Agua","precio_costo":0,"precio_venta":100050,"precio_promocional":null,)"
              R"("promocion_desde":null,"promocion_hasta":null,"stock_inicial":24,"stock_minimo":6,"alicuota_iva":10.5})");
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/articulos").size() > antes; }));
}

TEST_F(ArticuloForm, EditsTheArticleAndKeepsItsRateUnlessAnotherIsPicked) {
    // The answers are used in order: the first save fails and the second succeeds.
    service.on("PUT", "/articulos/a1", std::vector<Answer>{Answer::json(500, {{"message", "x"}}),
                                                           Answer::json(test::articuloJson("a1", "Agua"))});
    service.on("GET", "/articulos/a1", Answer::json(test::articuloJson("a1", "Agua")));
    service.on("GET", "/articulos/a1/movimientos", Answer::json({{"data", OJson::array()}}));
    // The detail page under the form makes the first GET of the article. The counts of 2 and 3
    // further down are that one plus a re-read after each save.
    ASSERT_TRUE(settledPage(open(new ArticuloDetailScreen(QStringLiteral("a1")))->pagina()));
    auto *page = abrirForm(articuloDeEdicion());
    EXPECT_EQ(page->titulo(), "Editar artículo");
    EXPECT_EQ(shown(QStringLiteral("stockInicial")), nullptr);
    // The form writes its amounts with a decimal point and no thousands mark. These texts are
    // parsed again on saving, so they must be in a form that cuerpo() accepts: 610.50 goes back as
    // 61050.
    EXPECT_EQ(texto(QStringLiteral("precioCosto")), "610.50");
    EXPECT_EQ(texto(QStringLiteral("precioVenta")), "1250.00");
    EXPECT_EQ(texto(QStringLiteral("precioPromocional")), "999.99");
    EXPECT_EQ(texto(QStringLiteral("stockMinimo")), "3");
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("desde"))->text(), "Desde: 01/12/2026");
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("hasta"))->text(), "Vigencia hasta");
    // The drop-down falls back to 21 % when the article's rate isn't in its list. That is display
    // only: the rate changes when the user picks one, and the body below still carries 19.0.
    EXPECT_EQ(shown<QComboBox>(QStringLiteral("alicuotaIva"))->currentText(), "21 %") << "19 is none of the six";
    test::grabToPng(page, "articulo_form_editar");

    // Emptying the brand drops the key marca from the body, as for any blank text.
    typeShown(QStringLiteral("marca"), QString());
    clickShown(QStringLiteral("guardar"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Error al guardar: Error del servidor (500)")));
    EXPECT_EQ(texto(QStringLiteral("descripcion")), "Agua 500 ml") << "what was typed stays";
    // A 500 may follow a write the service made: the article is read again after it too.
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/articulos/a1").size() == 2; }));
    // The form has stayed open after the failure, so the same button sends the same data again.
    clickShown(QStringLiteral("guardar"));
    ASSERT_TRUE(formaCerrada());
    const auto puts = service.requests("PUT", "/articulos/a1");
    ASSERT_EQ(puts.size(), 2u);
    // Editing never sends stock_inicial, and the start of the promotion goes back as a plain day
    // although it was read with a time.
    EXPECT_EQ(puts.at(1).body,
              R"({"descripcion":"Agua 500 ml","codigo_barras":"779a1","rubro":"Bebidas","precio_costo":61050,)"
              R"("precio_venta":125000,"precio_promocional":99999,"promocion_desde":"2026-12-01","promocion_hasta":null,)"
              R"("stock_minimo":3,"alicuota_iva":19.0})");
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/articulos/a1").size() == 3; }));
}

TEST_F(ArticuloForm, TheRateDropDownShowsOnlyForARegisteredVatPayer) {
    struct Case {
        const char *name;
        Answer estado;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"registered", Answer::json({{"activo", true}, {"condicion_iva", "responsable_inscripto"}}), true},
        {"monotributo", Answer::json({{"activo", true}, {"condicion_iva", "monotributista"}}), false},
        {"unreadable", Answer::json(500, {{"message", "x"}}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The answer must be in place before the container is reset, because the new container
        // asks for the VAT status afresh. Without the reset the second case would still see the
        // first one's status.
        service.on("GET", "/arca/estado", c.estado);
        resetContainer();
        settled();
        pages()->replaceAll(new ArticuloFormScreen);
        pages()->window()->show();
        // Loading also ends when the request fails, so this wait serves the 500 case too, where
        // the drop-down must stay hidden.
        test::waitUntil([&] { return !container().read(arca_providers::arcaEstadoProvider).isLoading(); });
        test::processEvents();
        EXPECT_EQ(shown(QStringLiteral("iva")) != nullptr, c.visible);
        // The form keeps a rate of 21 even with the drop-down hidden, so saving has one to send.
        EXPECT_EQ(top<ArticuloFormScreen>()->alicuotaIva(), 21.0);
    }
}

TEST_F(ArticuloForm, PromotionDatesArePickedAndCleared) {
    service.on("POST", "/articulos", Answer::json(201, test::articuloJson("n", "Agua")));
    open(new QWidget);
    abrirForm();
    EXPECT_EQ(shown(QStringLiteral("quitarFechas")), nullptr);
    // One date is enough to bring up the button that clears both.
    elegirDia(QStringLiteral("hasta"), QDate(2027, 1, 15));
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("hasta"))->text(), "Hasta: 15/01/2027");
    // The picked day is kept as its local midnight, not as the end of the day.
    EXPECT_EQ(top<ArticuloFormScreen>()->promocionHasta(), QDateTime(QDate(2027, 1, 15), QTime(0, 0), Qt::LocalTime));
    ASSERT_NE(shown(QStringLiteral("quitarFechas")), nullptr);
    clickShown(QStringLiteral("quitarFechas"));
    test::processEvents();
    EXPECT_EQ(shown(QStringLiteral("quitarFechas")), nullptr);
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("hasta"))->text(), "Vigencia hasta");
    typeShown(QStringLiteral("descripcion"), QStringLiteral("Agua"));
    clickShown(QStringLiteral("guardar"));
    ASSERT_TRUE(formaCerrada());
    const OJson body = service.requests("POST", "/articulos").at(0).json();
    // at() throws when the key is missing, so these lines check that the cleared dates are sent as
    // explicit nulls and not left out.
    EXPECT_TRUE(body.at("promocion_desde").is_null());
    EXPECT_TRUE(body.at("promocion_hasta").is_null());

    // The picker offers a year back and two years ahead of today (16/12/2026 on this clock).
    abrirForm();
    clickShown(QStringLiteral("desde"));
    QCalendarWidget *calendario = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        calendario = shown<QCalendarWidget>(QStringLiteral("calendario"));
        return calendario != nullptr;
    }));
    // With no date chosen yet the picker starts on today. The limits match whole days counted from
    // there: 365 back is 16/12/2025, and 730 ahead is 15/12/2028, one day short of the anniversary
    // because 2028 is a leap year.
    EXPECT_EQ(calendario->selectedDate(), QDate(2026, 12, 16));
    EXPECT_EQ(calendario->minimumDate(), QDate(2025, 12, 16));
    EXPECT_EQ(calendario->maximumDate(), QDate(2028, 12, 15));
    test::grabToPng(calendario->window(), "articulo_form_fecha");
    qobject_cast<QDialog *>(calendario->window())->reject();
    test::processEvents();
    EXPECT_EQ(top<ArticuloFormScreen>()->promocionDesde(), std::nullopt) << "dismissing changes nothing";
}

TEST_F(ArticuloForm, TheBarcodeLookupsThreeOutcomes) {
    OJson propio = test::articuloJson("p1", "Proteína whey", 4, 5);
    propio["codigo_barras"] = "7791";
    // Answers by the code at the end of the address: 7791 belongs to the business, 7792 is a
    // catalogue suggestion, and codes not listed get a 404. The slash case looks at the target,
    // which keeps the %2F escape.
    service.on("GET", "^/articulos/buscar-codigo/.*", [&](const test::RecordedRequest &r) {
        if (r.path.ends_with("/7791")) return Answer::json({{"origen", "comercio"}, {"articulo", propio}});
        if (r.path.ends_with("/7792"))
            return Answer::json({{"origen", "catalogo"},
                                 {"sugerencia", {{"descripcion", "Barra"}, {"marca", "Cereal Fort"}, {"imagen_url", "https://x/b.png"}}}});
        if (r.target.ends_with("/a%2Fb")) return Answer::json(500, {{"message", "x"}});
        return Answer::json(404, {{"message", "No se encontró"}});
    });
    open(new QWidget);
    abrirForm();

    // Blank: nothing is asked.
    typeShown(QStringLiteral("codigoBarras"), QStringLiteral("  "));
    clickShown(QStringLiteral("buscarCodigo"));
    test::processEvents();
    EXPECT_TRUE(service.requests("GET", "^/articulos/buscar-codigo/.*").empty());

    typeShown(QStringLiteral("codigoBarras"), QStringLiteral("0000"));
    // Return in the field must start the same lookup as the button. A 404 counts as "nothing
    // found" and not as an error.
    QTest::keyClick(shown<AppTextField>(QStringLiteral("codigoBarras"))->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitForMessage(QStringLiteral("No se encontró información para este código.")));

    // A suggestion fills only what is blank.
    typeShown(QStringLiteral("descripcion"), QStringLiteral("Barra de cereal 23 g"));
    // The spaces are trimmed for the request only, or the service wouldn't match 7792. The field
    // keeps them as typed, as checked below.
    typeShown(QStringLiteral("codigoBarras"), QStringLiteral(" 7792 "));
    clickShown(QStringLiteral("buscarCodigo"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Datos completados automáticamente.")));
    EXPECT_EQ(texto(QStringLiteral("descripcion")), "Barra de cereal 23 g");
    EXPECT_EQ(texto(QStringLiteral("marca")), "Cereal Fort");
    EXPECT_EQ(texto(QStringLiteral("imagenUrl")), "https://x/b.png");
    EXPECT_EQ(texto(QStringLiteral("codigoBarras")), " 7792 ");
    // The suggestion brought no category, so the field stays blank.
    EXPECT_EQ(texto(QStringLiteral("rubro")), "");
    EXPECT_FALSE(top<ArticuloFormScreen>()->buscando());

    // A failure, with the code sent as one path segment.
    typeShown(QStringLiteral("codigoBarras"), QStringLiteral("a/b"));
    clickShown(QStringLiteral("buscarCodigo"));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Error al buscar el código: Error del servidor (500)")));
    EXPECT_EQ(service.requests("GET", "^/articulos/buscar-codigo/.*").back().target, "/articulos/buscar-codigo/a%2Fb");

    // An article of the business: the page turns into its edit form.
    const int depth = pages()->depth();
    typeShown(QStringLiteral("codigoBarras"), QStringLiteral("7791"));
    clickShown(QStringLiteral("buscarCodigo"));
    ASSERT_TRUE(test::waitUntil([&] { return top<ArticuloFormScreen>() && top<ArticuloFormScreen>()->esEdicion(); }));
    EXPECT_EQ(pages()->depth(), depth);
    EXPECT_EQ(texto(QStringLiteral("descripcion")), "Proteína whey");
    EXPECT_EQ(top<ArticuloFormScreen>()->titulo(), "Editar artículo");
}

TEST_F(ArticuloForm, APhoneScanLooksUpTheCodeItBringsAndACancelledOneChangesNothing) {
    service.on("GET", "^/articulos/buscar-codigo/.*", Answer::json(404, {{"message", "No se encontró"}}));
    open(new QWidget);
    abrirForm();
    // A code typed beforehand makes an overwrite by the cancelled scan visible.
    typeShown(QStringLiteral("codigoBarras"), QStringLiteral("111"));

    clickShown(QStringLiteral("escanearConCelular"));
    QWidget *dialogo = nullptr;
    // The dialog is looked for among all the application's widgets by its object name, and only a
    // visible one counts.
    ASSERT_TRUE(test::waitUntil([&] {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("remoteScanDialog") && w->isVisible()) dialogo = w;
        return dialogo != nullptr;
    }));
    dialogo->findChild<QPushButton *>(QStringLiteral("cancelar"))->click();
    test::processEvents();
    EXPECT_EQ(texto(QStringLiteral("codigoBarras")), "111");
    EXPECT_TRUE(service.requests("GET", "^/articulos/buscar-codigo/.*").empty());

    // Hands over the code directly, as no phone takes part in the test. The lookup starts without
    // pressing the button, with the code trimmed in the request and left as scanned in the field.
    top<ArticuloFormScreen>()->usarCodigoEscaneado(QStringLiteral(" 7790001 "));
    ASSERT_TRUE(waitForMessage(QStringLiteral("No se encontró información para este código.")));
    EXPECT_EQ(texto(QStringLiteral("codigoBarras")), " 7790001 ");
    EXPECT_EQ(service.requests("GET", "^/articulos/buscar-codigo/.*").back().target, "/articulos/buscar-codigo/7790001");
}
