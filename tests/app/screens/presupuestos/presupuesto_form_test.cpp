// The quote form: typed prices, the discount and validity it starts with, its lines and totals,
// and the body it sends, against the scripted service.
#include "app/screens/admin_pages_fixture.h"
#include "compuerta_por_turnos.h"

#include "controllers/presupuestos_controller.h"
#include "models/articulo_model.h"
#include "screens/presupuestos/linea_presupuesto_dialog.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuesto_form_valores.h"
#include "screens/socios/campo_de_texto.h"

#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <cstdlib>
#include <ctime>

using test::Answer;
namespace pf = presupuesto_form_screen;

namespace presupuesto_form_test {

// Goes through fromJson, like an article from the service. The price is the list price in cents:
// 150000 is shown as $ 1.500.
ArticuloModel articuloDePrueba(const char *id, const char *descripcion, qint64 precio) {
    return ArticuloModel::fromJson(
        Json{{"id", id}, {"descripcion", descripcion}, {"precio_costo", 100}, {"precio_venta", precio}});
}

// The discount is a percentage, so 10 means 10%, not an amount in cents.
ClienteModel clienteDePrueba(const char *id, const char *nombre, qint64 descuento) {
    return ClienteModel::fromJson(
        Json{{"id", id}, {"nombre", nombre}, {"condicion_iva", "consumidor_final"}, {"porcentaje_descuento", descuento}});
}

// The answer to a successful save. The id is what matters, since the form closes with it as its
// result.
Json guardadoJson(const char *id = "p9") { return {{"id", id}, {"numero", 9}, {"total", 0}}; }

// The local time zone for one test: one with daylight-saving time.
class ZonaHoraria {
public:
    // Both members read the old TZ before the body overwrites it. tzset makes the C library take
    // up the new value at once.
    explicit ZonaHoraria(const char *zona) : anterior_(qgetenv("TZ")), habia_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zona);
        tzset();
    }
    // Runs however the test ends, including when a failed ASSERT returns early, so the zone does
    // not leak into later tests. A variable that was not set is removed again, since an empty TZ
    // is not the same as none.
    ~ZonaHoraria() {
        if (habia_)
            qputenv("TZ", anterior_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray anterior_;
    // Needed because anterior_ is empty both for an unset variable and for one set to nothing.
    bool habia_;
};

class PresupuestoFormTest : public test::AdminPagesFixture {
protected:
    // Plain pointers to pages on the navigator. Once a save closes the form this one dangles, so
    // the tests then look at debajo, or compare the address without following it.
    PresupuestoFormScreen *form = nullptr;
    QWidget *debajo = nullptr;

    // Opens a blank page and the form above it, so that a closed form shows as debajo being on top
    // again. The width is set first, so the form opens at the size under test; 700 gives the
    // folded layout.
    void abrir(std::optional<PresupuestoModel> p = std::nullopt, int ancho = 1280) {
        nav->resize(ancho, 800);
        debajo = open(new QWidget);
        form = open(new PresupuestoFormScreen(std::move(p)));
    }
    // Types into the line dialog and confirms it.
    void completarLinea(const QString &cantidad, const QString &precio) {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(waitDialog<LineaPresupuestoDialog>());
        typeShown(QStringLiteral("cantidad"), cantidad);
        typeShown(QStringLiteral("precio"), precio);
        clickShown(QStringLiteral("confirmar"));
        test::processEvents();
    }
    // Quantity errors are read from the price field too, because the dialog shows both there.
    // Without a dialog the marker text makes the comparison fail with a clear reason instead of
    // crashing.
    QString errorDelDialogo() {
        auto *d = dialog<LineaPresupuestoDialog>();
        return d ? d->precio()->errorText() : QStringLiteral("<sin diálogo>");
    }
    // A missing label reads as an empty string, so the comparison fails and the test does not
    // crash.
    QString texto(const QString &nombre) {
        auto *l = child<QLabel>(nombre);
        return l ? l->text() : QString();
    }
    // Turns each line into one string, such as "Shaker | 1 x $ 25 | precio especial", so a whole
    // list can be compared at once. The last part depends on the label existing, not on its being
    // visible.
    QStringList lineas() {
        QStringList out;
        for (auto *tile : form->findChildren<ListTile *>(QStringLiteral("linea"))) {
            QString fila = tile->title() + " | " + tile->subtitle();
            if (tile->findChild<QLabel *>(QStringLiteral("precioEspecial"))) fila += " | precio especial";
            out << fila;
        }
        return out;
    }
};

} // namespace presupuesto_form_test

using namespace presupuesto_form_test;

TEST(PresupuestoFormValoresTest, TypedPricesReadAsTheyAreMeant) {
    // Results are in cents. A comma marks decimals; points followed by groups of three digits mark
    // thousands, so "1.500" is 150000, while a single point otherwise marks decimals, so "1.5" is
    // 150. Digits past the cents are dropped in "1.2345", giving 123. Negative, oversized, blank
    // or malformed text gives no value, which is distinct from a typed 0.
    const std::vector<std::pair<const char *, std::optional<qint64>>> casos{
        {"1500", 150000},       {"1.500", 150000},  {"12.345.678", 1234567800}, {"1.500,50", 150050},
        {"1.500,00", 150000},   {"1500,5", 150050}, {"1500.5", 150050},         {"1.5", 150},
        {"1.2345", 123},        {" 0,99 ", 99},     {"0", 0},                   {"1,2,3", std::nullopt},
        {"1.2.3", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},      {",", std::nullopt},
        {"-5", std::nullopt},   {"99999999999999999999", std::nullopt},         {"1e3", std::nullopt},
    };
    for (const auto &[texto, esperado] : casos) EXPECT_EQ(pf::centavos(QString::fromUtf8(texto)), esperado) << texto;

    // The way back, for filling a field: no thousands point, a decimal comma, and no decimals when
    // the cents are zero.
    EXPECT_EQ(pf::numero(150000), "1500");
    EXPECT_EQ(pf::numero(150050), "1500,50");
    EXPECT_EQ(pf::numero(99), "0,99");
    // A percentage is capped at 100, and unreadable text counts as 0 instead of as an error.
    EXPECT_EQ(pf::porcentaje(QStringLiteral("150")), 100.0);
    EXPECT_EQ(pf::porcentaje(QStringLiteral(",")), 0.0);
    EXPECT_EQ(pf::porcentaje(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(pf::montoDescuento(999, 50), 500); // 499.5 rounds away from zero
}

TEST(PresupuestoFormValoresTest, ValidityCountsCalendarDaysAcrossADaylightSavingChange) {
    // New York moves its clocks forward on 9 March 2025: 1 to 31 March is 30 days less an hour.
    const ZonaHoraria nuevaYork("America/New_York");
    // The dates are Json so that a row can also give null, as a quote without an expiry does.
    struct Caso {
        Json creado;
        Json hasta;
        int dias;
    };
    // The start counts as a local date but the expiry as the date written: 8 March at 03:00 UTC is
    // still 7 March in New York, yet the row gives 7 days from 1 March. A span that is no choice
    // falls back to 15. A missing date or a same-day expiry gives 0, the value of "Sin
    // vencimiento".
    const std::vector<Caso> casos{
        {"2025-03-01T15:00:00Z", "2025-03-31", 30},
        {"2025-03-01T15:00:00Z", "2025-03-08T03:00:00.000000Z", 7},
        {"2025-03-01T15:00:00Z", "2025-03-16", 15},
        {"2025-03-01T15:00:00Z", "2025-04-30", 60},
        {"2025-03-01T15:00:00Z", "2025-04-15", 15}, // 45: not a choice
        {"2025-03-01T03:00:00Z", "2025-03-30", 30}, // created the evening of 28 February, local time
        {"2025-03-01T15:00:00Z", "2025-03-01", 0},
        {"2025-03-01T15:00:00Z", nullptr, 0},
        {nullptr, "2025-03-31", 0},
    };
    for (const Caso &c : casos) {
        const PresupuestoModel p = PresupuestoModel::fromJson(
            Json{{"id", "p"}, {"numero", 1}, {"total", 0}, {"created_at", c.creado}, {"valido_hasta", c.hasta}});
        EXPECT_EQ(pf::diasIniciales(p), c.dias) << c.creado.dump() << " " << c.hasta.dump();
    }
}

TEST(PresupuestoFormValoresTest, TheDiscountStartsAsTheStoredPercent) {
    // The percent is the discount over the subtotal, to one decimal: 1000 of 8000 is 12.5, and
    // 1000 of 3000 is 33.3. A zero or missing amount leaves the field empty, which also avoids
    // dividing by zero.
    const std::vector<std::tuple<Json, Json, const char *>> casos{
        {8000, 1000, "12.5"}, {10000, 1000, "10"}, {3000, 1000, "33.3"}, {0, 1000, ""}, {8000, 0, ""}, {nullptr, 5, ""}};
    for (const auto &[subtotal, descuento, texto] : casos) {
        const PresupuestoModel p = PresupuestoModel::fromJson(
            Json{{"id", "p"}, {"numero", 1}, {"total", 0}, {"subtotal", subtotal}, {"descuento", descuento}});
        EXPECT_EQ(pf::descuentoInicial(p), texto) << subtotal << " " << descuento;
    }
}

TEST_F(PresupuestoFormTest, ANewQuoteSendsSpecialPricesOnlyAndClosesWithTheSavedQuote) {
    service.on("POST", "/presupuestos", Answer::json(201, guardadoJson()));
    abrir();
    EXPECT_TRUE(waitShown(QStringLiteral("sinLineas")));
    // Saving without lines must stop at the message; the check after it confirms that no request
    // went out.
    click(QStringLiteral("guardar"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Agregá al menos un artículo")));
    EXPECT_TRUE(service.requests("POST", "/presupuestos").empty());

    form->agregarArticulo(articuloDePrueba("a1", "Proteína", 150000));
    ASSERT_TRUE(waitDialog<LineaPresupuestoDialog>());
    auto *deLista = shown<QLabel>(QStringLiteral("deLista"));
    ASSERT_NE(deLista, nullptr);
    EXPECT_EQ(deLista->text(), "De lista: $ 1.500");
    // The quantity is judged first, then the price.
    typeShown(QStringLiteral("cantidad"), QStringLiteral("0"));
    // Both fields are wrong at this point, so getting the quantity's message shows which one is
    // judged first.
    typeShown(QStringLiteral("precio"), QStringLiteral(","));
    clickShown(QStringLiteral("confirmar"));
    EXPECT_EQ(errorDelDialogo(), "La cantidad tiene que ser 1 o más.");
    test::processEvents();
    test::grabToPng(dialog(), QStringLiteral("presupuesto_linea_dialogo"));
    // Only the quantity is put right; the lone comma is still in the price, so its error comes up
    // next.
    typeShown(QStringLiteral("cantidad"), QStringLiteral("2"));
    clickShown(QStringLiteral("confirmar"));
    EXPECT_EQ(errorDelDialogo(), "Revisá el precio.");
    // Too large for a 64-bit amount, and refused like any unreadable price.
    typeShown(QStringLiteral("precio"), QStringLiteral("99999999999999999999"));
    clickShown(QStringLiteral("confirmar"));
    EXPECT_EQ(errorDelDialogo(), "Revisá el precio.");
    completarLinea(QStringLiteral("2"), QStringLiteral("1.500")); // the list price, typed with a thousands point
    ASSERT_TRUE(waitNoDialog());

    // The list price is $ 20 and 25 is typed, so this line gets a special price, unlike the first.
    form->agregarArticulo(articuloDePrueba("a2", "Shaker", 2000));
    completarLinea(QStringLiteral("1"), QStringLiteral("25"));
    EXPECT_EQ(lineas(), (QStringList{"Proteína | 2 x $ 1.500", "Shaker | 1 x $ 25 | precio especial"}));

    // The same article again opens its line instead of adding one.
    form->agregarArticulo(articuloDePrueba("a1", "Proteína", 150000));
    ASSERT_TRUE(waitDialog<LineaPresupuestoDialog>());
    // This button text tells that the dialog is editing a line already in the quote.
    EXPECT_EQ(dialog<LineaPresupuestoDialog>()->botonConfirmar()->text(), "Listo");
    clickShown(QStringLiteral("cancelar"));
    ASSERT_TRUE(waitNoDialog());
    EXPECT_EQ(form->lineas().size(), 2u);

    // A customer's discount fills an empty field only; removing the customer keeps it.
    form->cambiarCliente(clienteDePrueba("c2", "Beto", 10));
    EXPECT_EQ(child<AppTextField>(QStringLiteral("descuento"))->text(), "10");
    // The field already holds 10, so this customer's 5 must not replace it.
    form->cambiarCliente(clienteDePrueba("c3", "Caro", 5));
    form->cambiarCliente(std::nullopt);
    EXPECT_EQ(child<AppTextField>(QStringLiteral("descuento"))->text(), "10");
    // The last customer set is the one whose id is sent; a discount of 0 leaves the 10 in place.
    form->cambiarCliente(clienteDePrueba("c1", "Ana", 0));

    auto *validez = child<QComboBox>(QStringLiteral("validez"));
    EXPECT_EQ(validez->currentText(), "15 días");
    // Chosen by the days stored with the entry, so the test does not depend on the order of the
    // list.
    validez->setCurrentIndex(validez->findData(30));
    // The blanks at both ends are there to be trimmed: the body below has the text without them.
    child<CampoDeTexto>(QStringLiteral("observaciones"))->setText(QStringLiteral("  Entrega en 48 h "));
    test::processEvents();
    // 2 x 1.500 plus 25 makes 3.025; 10% of that is 302,50, which leaves 2.722,50.
    EXPECT_EQ(texto(QStringLiteral("subtotal")), "$ 3.025");
    EXPECT_EQ(texto(QStringLiteral("etiquetaDescuento")), "Descuento 10%");
    EXPECT_EQ(texto(QStringLiteral("descuentoMonto")), "- $ 302,50");
    EXPECT_EQ(texto(QStringLiteral("total")), "$ 2.722,50");
    test::grabToPng(form, QStringLiteral("presupuesto_form_nuevo"));

    click(QStringLiteral("guardar"));
    ASSERT_TRUE(test::waitUntil([&] { return top<QWidget>() == debajo; }));
    // Compared as text, so the order of the keys and the form 10.0 count as well. The first line
    // has no precio_unitario because its price equals the list price; the second sends its 2500.
    EXPECT_EQ(service.requests("POST", "/presupuestos").at(0).body,
              R"({"cliente_id":"c1","dias_validez":30,"observaciones":"Entrega en 48 h","descuento_porcentaje":10.0,)"
              R"("items":[{"articulo_id":"a1","cantidad":2},{"articulo_id":"a2","cantidad":1,"precio_unitario":2500}]})");
}

TEST_F(PresupuestoFormTest, AnEditedQuoteKeepsItsValuesSendsEveryPriceAndKeepsLinesWithoutArticle) {
    const ZonaHoraria nuevaYork("America/New_York");
    // The expiry is 45 days after creation, the discount is 1000 of 8000, and the id contains a
    // slash that must stay in the request's path. Of the two lines without article, only one has a
    // description.
    const PresupuestoModel p = PresupuestoModel::fromJson(Json::parse(R"({
        "id": "p/1", "numero": 31, "total": 7000, "subtotal": 8000, "descuento": 1000,
        "created_at": "2025-03-01T15:00:00Z", "valido_hasta": "2025-04-15",
        "cliente_id": "c1", "cliente": {"nombre": "Ana", "telefono": "351"},
        "items": [{"articulo_id": "a1", "articulo": {"descripcion": "Proteína"}, "cantidad": 1, "precio_unitario": 6000, "subtotal": 6000},
                  {"articulo_id": null, "articulo": null, "descripcion": "Flete", "cantidad": 2, "precio_unitario": 1000, "subtotal": 2000},
                  {"articulo_id": null, "articulo": null, "cantidad": 1, "precio_unitario": 500, "subtotal": 500}]})"));
    // The answers are used in turn: the first save is refused, the second accepted.
    service.on("PUT", "/presupuestos/p/1", std::vector<Answer>{Answer::json(422, {{"message", "El artículo no existe."}}),
                                                                  Answer::json(guardadoJson("p/1"))});
    abrir(p);
    EXPECT_EQ(child<AppTextField>(QStringLiteral("descuento"))->text(), "12.5");
    EXPECT_EQ(texto(QStringLiteral("etiquetaDescuento")), "Descuento 12.5%");
    EXPECT_EQ(child<QComboBox>(QStringLiteral("validez"))->currentText(), "15 días"); // 45 days is no choice
    // A line without article keeps its own text; one whose text the service did not give is
    // left out rather than renamed "Artículo".
    EXPECT_EQ(lineas(), (QStringList{"Proteína | 1 x $ 60", "Flete | 2 x $ 10 · sin artículo del catálogo"}));
    // 6000 plus 2 x 1000 makes 8000, and 12.5% off leaves 7000 cents. The line left out is not
    // counted.
    EXPECT_EQ(texto(QStringLiteral("total")), "$ 70");
    test::grabToPng(form, QStringLiteral("presupuesto_form_edicion"));

    click(QStringLiteral("guardar"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("No se pudo guardar: El artículo no existe.")));
    // A refused save must leave the form open with its lines, so that the same quote can be sent
    // again.
    EXPECT_EQ(top<PresupuestoFormScreen>(), form);
    EXPECT_EQ(form->lineas().size(), 2u);
    click(QStringLiteral("guardar"));
    ASSERT_TRUE(test::waitUntil([&] { return top<QWidget>() == debajo; }));
    // The second request, after the refusal. When editing, each line sends its price, and the one
    // without article sends a null id with its description.
    EXPECT_EQ(service.requests("PUT", "/presupuestos/p/1").at(1).body,
              R"({"cliente_id":"c1","dias_validez":15,"observaciones":null,"descuento_porcentaje":12.5,"items":[)"
              R"({"articulo_id":"a1","cantidad":1,"precio_unitario":6000},)"
              R"({"articulo_id":null,"cantidad":2,"descripcion":"Flete","precio_unitario":1000}]})");
}

TEST_F(PresupuestoFormTest, NarrowWindowsFoldTheOptionsAndOverHundredPercentCountsAsHundred) {
    service.on("POST", "/presupuestos", Answer::json(201, guardadoJson()));
    abrir(std::nullopt, 700);
    auto *plegable = child<QToolButton>(QStringLiteral("opcionesPlegables"));
    ASSERT_TRUE(plegable && plegable->isVisible());
    // The options exist while folded but are hidden, so the test unfolds them before changing any.
    EXPECT_FALSE(child<QComboBox>(QStringLiteral("validez"))->isVisible());
    EXPECT_EQ(plegable->text(), "Validez, descuento y observaciones (15 días)");
    plegable->click();
    test::processEvents();
    auto *validez = child<QComboBox>(QStringLiteral("validez"));
    EXPECT_TRUE(validez->isVisible());
    // The value 0 stands for no expiry and goes out as a null dias_validez.
    validez->setCurrentIndex(validez->findData(0));
    EXPECT_EQ(plegable->text(), "Validez, descuento y observaciones (Sin vencimiento)");

    form->agregarArticulo(articuloDePrueba("a1", "Proteína", 150000));
    completarLinea(QStringLiteral("1"), QStringLiteral("1500"));
    // The label keeps the 150 as typed, while the total and the body use the capped 100, so the
    // total is 0 and not negative.
    type(QStringLiteral("descuento"), QStringLiteral("150"));
    EXPECT_EQ(texto(QStringLiteral("etiquetaDescuento")), "Descuento 150%");
    EXPECT_EQ(texto(QStringLiteral("total")), "$ 0");
    test::grabToPng(form, QStringLiteral("presupuesto_form_angosto"));
    click(QStringLiteral("guardar"));
    ASSERT_TRUE(test::waitUntil([&] { return top<QWidget>() == debajo; }));
    EXPECT_EQ(service.requests("POST", "/presupuestos").at(0).body, R"({"cliente_id":null,"dias_validez":null,"observaciones":null,)"
                                   R"("descuento_porcentaje":100.0,"items":[{"articulo_id":"a1","cantidad":1}]})");
}

// Holds the answer back while another page is opened over the form. The form must then remove
// itself from the middle of the stack; simply popping the top would close the wrong page.
TEST_F(PresupuestoFormTest, AQuoteSavedUnderAnotherPageClosesItselfNotThePageOnTop) {
    test::CompuertaPorTurnos compuerta;
    // The wrapped answer stays held until compuerta.abrir() is called.
    service.on("POST", "/presupuestos", compuerta.retener(Answer::json(201, guardadoJson())));
    abrir();
    QVariant resultado;
    // Keeps only the result of the form, since other pages are popped too. The page is compared by
    // address and never used.
    QObject::connect(nav.get(), &Navigator::popped, nav.get(), [&](QWidget *page, const QVariant &r) {
        if (page == form) resultado = r;
    });
    // Becomes null when the form is deleted, which the plain form pointer cannot tell.
    QPointer<PresupuestoFormScreen> guardado(form);
    form->agregarArticulo(articuloDePrueba("a1", "Proteína", 150000));
    completarLinea(QStringLiteral("1"), QStringLiteral("1500"));
    ASSERT_TRUE(waitNoDialog());
    click(QStringLiteral("guardar"));
    // The request must have arrived before the other page opens, so that the save is truly under
    // way by then.
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", "/presupuestos").size() == 1; }));

    auto *encima = open(new QWidget);
    compuerta.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return guardado.isNull(); })) << "the form closes itself";
    EXPECT_EQ(resultado.toString(), "p9") << "with the saved quote";
    EXPECT_EQ(top<QWidget>(), encima) << "the page on top stays";
    // The blank page and the one on top: the form has left the stack between them.
    EXPECT_EQ(nav->depth(), 2);
    EXPECT_TRUE(waitForMessage(QStringLiteral("Presupuesto guardado")));
    // Popping the top page now uncovers the blank one directly, with no trace of the form.
    nav->pop();
    EXPECT_EQ(top<QWidget>(), debajo);
    EXPECT_EQ(service.requests("POST", "/presupuestos").size(), 1u);
}
